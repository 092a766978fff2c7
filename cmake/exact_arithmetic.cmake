# Exact arithmetic in every build: the game's reals must round the same on every processor,
# compiler and browser, or two machines play two games from the same keys (a network game
# parts at its first week end, a record made on one does not replay on the other).
#
# - Every operation rounds on its own: -ffp-contract=off, so that no compiler fuses a
#   multiply and an add into one rounding (GCC does so by default wherever the processor has
#   the instruction: ARM, or x86 with -march=haswell or -march=native).
# - No licence to rewrite the sums: -fno-fast-math, and a configure error for any flag that
#   would still allow it.
# - Singles and doubles are what they say: no excess precision (the x87 unit of 32-bit x86).
#
# Included by both builds (the native one and the browser's), before any target is made, so
# that its options reach every target after the user's CMAKE_CXX_FLAGS on each command line.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  message(FATAL_ERROR "exact arithmetic: the game is built with GCC or Clang (emscripten is "
                      "Clang), whose options for exact reals it knows; "
                      "${CMAKE_CXX_COMPILER_ID} is neither")
endif()

# Flags that let the compiler change a result: reorder sums, take a reciprocal for a
# division, assume no infinity, NaN or negative zero, use approximate functions or
# instructions, round constants to single precision, or keep reals in the x87's wider
# registers. Each is refused by name, wherever it is given.
set(_zf_inexact_flags
    "-ffast-math" "-Ofast" "-funsafe-math-optimizations" "-fassociative-math"
    "-freciprocal-math" "-ffinite-math-only" "-fno-signed-zeros" "-fno-honor-infinities"
    "-fno-honor-nans" "-fapprox-func" "-ffp-model=fast" "-ffp-model=aggressive"
    "-fsingle-precision-constant" "-mrecip" "-mrecip=[^ ]*" "-mfpmath=387" "-mfpmath=sse\\+387"
    "-mfpmath=387\\+sse" "-sFAST_MATH(=1)?" "FAST_MATH=1")
set(_zf_flag_vars CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS CMAKE_STATIC_LINKER_FLAGS)
set(_zf_configs ${CMAKE_BUILD_TYPE} ${CMAKE_CONFIGURATION_TYPES})
foreach(config IN LISTS _zf_configs)
  string(TOUPPER "${config}" config)
  list(APPEND _zf_flag_vars CMAKE_CXX_FLAGS_${config} CMAKE_EXE_LINKER_FLAGS_${config})
endforeach()
list(REMOVE_DUPLICATES _zf_flag_vars)
foreach(var IN LISTS _zf_flag_vars)
  foreach(flag IN LISTS _zf_inexact_flags)
    if(" ${${var}} " MATCHES " (${flag}) ")
      message(FATAL_ERROR
        "exact arithmetic: ${var} holds ${CMAKE_MATCH_1}, which lets the compiler change "
        "the game's real results (reordered sums, reciprocals, no infinities or NaNs, "
        "approximations, or wider registers); a game built so plays differently from every "
        "other build, and a network game with one stops. Remove it; docs/FIDELITY.md says "
        "which flags the game needs.")
    endif()
  endforeach()
endforeach()

# The same seen by the compiler itself, which also catches what a compiler wrapper, a
# toolchain file or the compiler's own defaults add: GCC and Clang announce fast maths in
# macros. The project's own options are not in this check, so that they hide nothing.
set(CMAKE_REQUIRED_QUIET ON)
string(TOUPPER "${CMAKE_BUILD_TYPE}" _zf_config)
set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_FLAGS_${_zf_config}}")
unset(ZIMBRO_NO_FAST_MATH CACHE)  # asked afresh at every configure: the flags may have changed
check_cxx_source_compiles("
#if defined(__FAST_MATH__) || __FINITE_MATH_ONLY__ || defined(__ASSOCIATIVE_MATH__)
#error fast maths
#endif
#if defined(__RECIPROCAL_MATH__) || defined(__NO_SIGNED_ZEROS__)
#error fast maths
#endif
int main() { return 0; }" ZIMBRO_NO_FAST_MATH)
if(NOT ZIMBRO_NO_FAST_MATH)
  message(FATAL_ERROR
    "exact arithmetic: the compiler, as configured, does fast maths (__FAST_MATH__ or one of "
    "its parts is defined), which changes the game's real results; remove the flag that asks "
    "for it (from CMAKE_CXX_FLAGS, CXXFLAGS, the toolchain file or the compiler wrapper)")
endif()

set(_zf_exact_options -fno-fast-math -ffp-contract=off)
set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_FLAGS_${_zf_config}} -fno-fast-math -ffp-contract=off")
unset(ZIMBRO_NO_EXCESS_PRECISION CACHE)
check_cxx_source_compiles("
#include <cfloat>
#if FLT_EVAL_METHOD != 0
#error excess precision
#endif
int main() { return 0; }" ZIMBRO_NO_EXCESS_PRECISION)
if(NOT ZIMBRO_NO_EXCESS_PRECISION)
  message(FATAL_ERROR
    "exact arithmetic: this target keeps reals in wider registers (FLT_EVAL_METHOD is not 0, "
    "as with the x87 unit of 32-bit x86), so its results differ from every other build; "
    "build for SSE2 (-msse2 -mfpmath=sse) or a 64-bit target")
endif()
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)

# Compile options come after CMAKE_CXX_FLAGS on every command line, so these win over a
# user's -ffp-contract=fast or -march=native; the contraction comes last, since Clang's
# -fno-fast-math may set it back to Clang's own default, which fuses.
add_compile_options(${_zf_exact_options})
