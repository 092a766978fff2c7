# The configure check of exact arithmetic: each flag that lets the compiler change the game's
# reals is refused by name, whether it comes in CMAKE_CXX_FLAGS, a build type's flags or the
# linker's, and so is a compiler that does fast maths of its own accord (a wrapper); what is
# harmless (native code, -O3) is accepted, with the project's exact options after it.
#   cmake -DSOURCE_DIR=. -DWORK_DIR=build/exact_arithmetic -P tests/check_exact_arithmetic.cmake
cmake_minimum_required(VERSION 3.22)
set(probe "${SOURCE_DIR}/tests/exact_arithmetic")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failed "")
set(n 0)

# configure(EXPECT what) ARGS...: configures the probe; EXPECT is "refused" or "accepted".
function(configure expect what)
  math(EXPR n "${n} + 1")
  set(n ${n} PARENT_SCOPE)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${probe}" -B "${WORK_DIR}/${n}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
  if(expect STREQUAL "refused")
    if(status EQUAL 0 OR NOT said MATCHES "exact arithmetic: .*${what}")
      set(failed "${failed}\n  ${ARGN}: not refused with a reason naming ${what}: ${said}"
          PARENT_SCOPE)
    endif()
  elseif(NOT status EQUAL 0 OR NOT said MATCHES "project options: -fno-fast-math;-ffp-contract=off")
    set(failed "${failed}\n  ${ARGN}: not accepted with the exact options: ${said}" PARENT_SCOPE)
  endif()
endfunction()

foreach(flag -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math
             -freciprocal-math -ffinite-math-only -fno-signed-zeros
             -fsingle-precision-constant -mrecip)
  configure(refused "${flag}" "-DCMAKE_CXX_FLAGS=-O2 ${flag} -g")
endforeach()
configure(refused "-ffast-math" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-ffast-math")
configure(refused "-ffast-math" "-DCMAKE_EXE_LINKER_FLAGS=-flto -ffast-math")

# A compiler whose wrapper adds fast maths behind the flags' back.
find_program(cxx NAMES c++ g++ clang++ REQUIRED)
set(wrapper "${WORK_DIR}/fast-c++")
file(WRITE "${wrapper}" "#!/bin/sh\nexec ${cxx} -ffast-math \"$@\"\n")
file(CHMOD "${wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
configure(refused "does fast maths" "-DCMAKE_CXX_COMPILER=${wrapper}")

configure(accepted "" "-DCMAKE_CXX_FLAGS=-march=native -O3 -ffp-contract=fast")

if(failed)
  message(FATAL_ERROR "exact arithmetic:${failed}")
endif()
message(STATUS "exact arithmetic: ${n} configurations, each refused or accepted as it should")
