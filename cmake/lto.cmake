# Link-time optimisation in the optimised builds (Release, RelWithDebInfo): the game's pass
# calls many small helpers across files (FNR, FNDX, the random generator, the screen's
# cells), which the linker then inlines where a call cost more than the work. GCC and
# emscripten (Clang's, into wasm) both take it; a toolchain that cannot is built without and
# says why. Included by both builds before any target is made.
#
# Not in the sanitizers' or the fuzzers' builds, which look for faults rather than speed and
# would only link more slowly: ZIMBRO_LTO=OFF turns it off by hand as well.
include_guard(GLOBAL)

option(ZIMBRO_LTO "Link-time optimisation in Release and RelWithDebInfo builds" ON)
if(ZIMBRO_LTO AND (ZIMBRO_SANITIZE OR ZIMBRO_FUZZ))
  message(STATUS "link-time optimisation: off in a sanitizer or fuzzing build")
elseif(ZIMBRO_LTO AND EMSCRIPTEN)
  # Full LTO: Debian's emscripten ships its system libraries for it but not for ThinLTO,
  # which CMake asks Clang for (and so would its own check). The browser build's link is the
  # check: it fails if emscripten cannot.
  set(CMAKE_CXX_COMPILE_OPTIONS_IPO -flto)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO ON)
  message(STATUS "link-time optimisation: on in Release and RelWithDebInfo (full LTO)")
elseif(ZIMBRO_LTO)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT lto_works OUTPUT lto_output LANGUAGES CXX)
  if(lto_works)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO ON)
    message(STATUS "link-time optimisation: on in Release and RelWithDebInfo")
  else()
    message(WARNING "link-time optimisation: this toolchain cannot ("
                    "${lto_output}); the game is built without it")
  endif()
endif()
