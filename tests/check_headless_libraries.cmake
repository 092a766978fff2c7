# A headless run loads none of the window's libraries: the dynamic loader's list of what
# `zimbro` brings in names no SDL, nor what SDL pulls in (X11, Wayland, the sound servers,
# the graphics drivers), while the window's program, read the same way, does name SDL.
# Usage: cmake -DZIMBRO=build/zimbro [-DWINDOW=build/zimbro-window] -P check_headless_libraries.cmake
function(loaded program out)
  execute_process(COMMAND env LD_TRACE_LOADED_OBJECTS=1 ${program}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE libs ERROR_VARIABLE libs)
  if(NOT rc EQUAL 0 OR NOT libs MATCHES "libc\\.so")
    message(FATAL_ERROR "the loader did not list what ${program} loads (status ${rc}):\n${libs}")
  endif()
  set(${out} "${libs}" PARENT_SCOPE)
endfunction()
set(window_libraries "lib(SDL2|X11|xcb|wayland|pulse|asound|drm|GL|EGL|dbus)[^ ]*\\.so")

loaded(${ZIMBRO} headless)
if(headless MATCHES "${window_libraries}")
  message(FATAL_ERROR "${ZIMBRO} loads ${CMAKE_MATCH_0}, a library of the window:\n${headless}")
endif()
if(WINDOW)
  loaded(${WINDOW} window)
  if(NOT window MATCHES "libSDL2")
    message(FATAL_ERROR "${WINDOW} loads no SDL: this check could not see it:\n${window}")
  endif()
endif()
string(REGEX MATCHALL "\n" lines "${headless}")
list(LENGTH lines count)
message(STATUS "a headless run loads ${count} libraries, none of the window's")
