# Fails when the layers' direction of calls breaks: outside src/host (and main.cpp) nothing
# includes SDL, reaches for the wall clock or includes a host header (the game, the computer
# player and the tutorial run on the modelled PC only); the platform layer includes only
# itself, so everything above calls down into it and it never calls up.
# The build holds the layers' includes itself (cmake/layers.cmake gives each layer an include
# root of only what it may see); this check adds what a compiler cannot see: the system's
# headers (SDL), the standard library's clocks, headers no file of the layer includes yet,
# and an include that climbs out of its root by a relative or absolute path.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(bad "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(\\.|/)")
  if(lines)
    list(APPEND bad "${f}: includes past its layer's root (include from src/): ${lines}")
  endif()
  if(f MATCHES "/src/host/" OR f MATCHES "/src/main.cpp$")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "#include *[<\"]SDL|std::chrono|gettimeofday|clock_gettime|usleep|sleep_for|[^a-zA-Z_.]time\\(")
  if(lines)
    list(APPEND bad "${f}: reaches SDL or the clock: ${lines}")
  endif()
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]host/")
  if(lines)
    list(APPEND bad "${f}: includes the host: ${lines}")
  endif()
  if(f MATCHES "/src/platform/")
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      if(NOT line MATCHES "#[ \t]*include[ \t]*\"platform/")
        list(APPEND bad "${f}: the platform layer includes a layer above it: ${line}")
      endif()
    endforeach()
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "The layering breaks:\n${bad}")
endif()
message(STATUS "layering holds")
