# The game without its window (-DZIMBRO_WINDOW=OFF): `zimbro --headless` and nothing that
# needs SDL, for other processors (cmake/aarch64-linux-gnu.cmake) and a packager's check
# (tools/determinism.sh). The layers and `zimbro` are made by CMakeLists.txt as in every
# build, less the window; the screen is written as PNG where libpng is found, and as PPM (a
# name ending ".ppm") in any build. Included by CMakeLists.txt in place of the tools, the
# tests and the desktop's install.

# The table of the library maths the game relies on, checked on this build too.
enable_testing()
add_subdirectory(tests/maths_table)

# Installed as the full build installs the game, without the desktop's files.
include(GNUInstallDirs)
install(TARGETS zimbro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/pics DESTINATION ${CMAKE_INSTALL_DATADIR}/zimbro-fandle)
