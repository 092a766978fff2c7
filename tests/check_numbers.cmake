# Fails when a number of the game is read or written through the C library's locale: a
# library that sets the process's locale (a toolkit, an input method) would then turn
# "2.222838" into 2. Numbers go through std::from_chars / std::to_chars or the game's own
# routines in src/platform/numbers*; only the window host's guard touches the locale itself.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(bad "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX
    "[^a-z_](strto(d|f|ld|l|ll|ul|ull|imax|umax)|ato(f|i|l|ll)|v?s?n?printf|v?f?s?scanf|sto(i|l|ul|ll|ull|f|d|ld))[ \t]*\\(")
  if(lines)
    list(APPEND bad "${f}: reads or writes a number in the process's locale: ${lines}")
  endif()
  if(NOT f MATCHES "/src/host/present/numeric_locale.cpp$")
    file(STRINGS ${f} lines REGEX "setlocale|std::locale::global")
    if(lines)
      list(APPEND bad "${f}: sets the process's locale: ${lines}")
    endif()
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "Numbers that depend on the locale:\n${bad}")
endif()
message(STATUS "every number of the game is read and written without the locale")
