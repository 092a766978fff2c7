# Compiles one probe file as if it were a file of the layer named: with that layer's own
# include root and options (the response file cmake/layers.cmake writes for it). With
# REFUSED, the compile must fail and say that (a regular expression); without, it must pass.
# Usage: cmake -DCOMPILER=c++ -DFLAGS=layers/zimbro_game.flags -DPROBE=probe.cpp
#              [-DREFUSED=regex] -P check_layer_probe.cmake
separate_arguments(compiler UNIX_COMMAND "${COMPILER}")
file(STRINGS ${FLAGS} flags)
list(FILTER flags EXCLUDE REGEX "^(-D|-I)?$")  # what an empty list of the target's leaves
execute_process(COMMAND ${compiler} ${flags} -fsyntax-only ${PROBE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
get_filename_component(layer ${FLAGS} NAME_WE)
if(NOT DEFINED REFUSED)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROBE} should compile in ${layer}, but:\n${out}")
  endif()
  message(STATUS "${layer} compiles ${PROBE}")
  return()
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "${PROBE} compiled in ${layer}: the layer's wall does not hold")
endif()
if(NOT out MATCHES "${REFUSED}")
  message(FATAL_ERROR "${PROBE} failed in ${layer}, but not for the layer's wall "
                      "(expected: ${REFUSED}):\n${out}")
endif()
message(STATUS "${layer} refuses ${PROBE}: ${CMAKE_MATCH_0}")
