# The game without its window (-DZIMBRO_WINDOW=OFF): `zimbro --headless` and nothing that
# needs SDL, for other processors (cmake/aarch64-linux-gnu.cmake) and a packager's check
# (tools/determinism.sh). The screen is written as PNG where libpng is found, and as PPM
# (a name ending ".ppm") in any build. Included by CMakeLists.txt once zimbro_core is made.
find_package(PNG)

file(GLOB_RECURSE HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/host/*.cpp)
list(FILTER HOST_SOURCES EXCLUDE REGEX "/src/host/(web|sdl|watch)/")
if(NOT PNG_FOUND)
  list(FILTER HOST_SOURCES EXCLUDE REGEX "/png_output\\.cpp$")
endif()
add_library(zimbro_host STATIC ${HOST_SOURCES})
target_link_libraries(zimbro_host PUBLIC zimbro_core CLI11::CLI11)
# The network game where its libraries are there; else the game says it plays none.
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(SODIUM IMPORTED_TARGET libsodium)
  pkg_check_modules(WEBSOCKETS IMPORTED_TARGET libwebsockets)
endif()
if(SODIUM_FOUND AND WEBSOCKETS_FOUND)
  target_link_libraries(zimbro_host PUBLIC PkgConfig::SODIUM PkgConfig::WEBSOCKETS)
else()
  target_compile_definitions(zimbro_host PRIVATE ZIMBRO_WITHOUT_NET)
endif()
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/host/sources/net/handshake.cpp
  ${CMAKE_SOURCE_DIR}/src/host/sources/record_header.cpp PROPERTIES
  COMPILE_DEFINITIONS ZIMBRO_VERSION="${PROJECT_VERSION}")

add_executable(zimbro src/main.cpp)
target_link_libraries(zimbro PRIVATE zimbro_host)
if(PNG_FOUND)
  target_link_libraries(zimbro_host PUBLIC PNG::PNG)
  target_compile_definitions(zimbro PRIVATE ZIMBRO_WITH_PNG)
endif()
set_target_properties(zimbro PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The table of the library maths the game relies on, checked on this build too.
enable_testing()
add_subdirectory(tests/maths_table)

# Installed as the full build installs the game, without the desktop's files.
include(GNUInstallDirs)
install(TARGETS zimbro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/pics DESTINATION ${CMAKE_INSTALL_DATADIR}/zimbro-fandle)
