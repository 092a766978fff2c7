# Cross-building the headless game for 64-bit ARM with Debian's crossbuild-essential-arm64, to
# run under qemu-user (tools/determinism.sh). Configure with
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DZIMBRO_WINDOW=OFF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Linked statically, so qemu-aarch64 runs it (and the packers at build time) without an ARM
# system folder; the C library and its maths are still ARM's glibc.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Libraries and headers come from the ARM system folder only, never the build machine's. The
# two header-only libraries the game uses (JSON and the command line) are the same for every
# processor: they are seen through a folder of their own that holds them and nothing else.
set(_zf_shared "${CMAKE_BINARY_DIR}/shared-headers")
foreach(link usr/include/nlohmann usr/include/CLI usr/share/cmake/nlohmann_json
             usr/share/cmake/CLI11)
  if(NOT EXISTS "${_zf_shared}/${link}" AND EXISTS "/${link}")
    get_filename_component(parent "${_zf_shared}/${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "/${link}" "${_zf_shared}/${link}" SYMBOLIC)
  endif()
endforeach()
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu "${_zf_shared}")
# pkg-config knows nothing of the root path: it looks at the ARM system's own .pc files only,
# so the build machine's libraries (the network game's, whose headers need the build
# machine's OpenSSL configuration) are never taken for ARM ones. Without ARM copies of them
# the ARM game plays no network game, which its replays do not need.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
