# Installs the game into a temporary prefix, checks that every file stands where Linux games
# keep them, validates the desktop entry and the metadata, and runs the installed game.
set(prefix ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(expected
  bin/zimbro
  share/zimbro-fandle/pics
  share/applications/zimbro-fandle.desktop
  share/metainfo/io.github.zimbro_fandle.ZimbroFandle.metainfo.xml
  share/man/man6/zimbro.6)
if(WINDOW)
  list(APPEND expected libexec/zimbro-fandle/zimbro-window)
endif()
foreach(size 16 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/zimbro-fandle.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(COMMAND desktop-file-validate ${prefix}/share/applications/zimbro-fandle.desktop
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate refuses the desktop entry")
endif()
execute_process(COMMAND appstreamcli validate --no-net
                ${prefix}/share/metainfo/io.github.zimbro_fandle.ZimbroFandle.metainfo.xml
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli refuses the metadata")
endif()
# The installed game runs from its prefix alone, in a folder of its own.
file(MAKE_DIRECTORY ${prefix}/play)
execute_process(COMMAND ${prefix}/bin/zimbro --headless --dir ${prefix}/play --until 5
                        --text ${prefix}/play/text.txt
                RESULT_VARIABLE rc WORKING_DIRECTORY ${prefix})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game did not run (status ${rc})")
endif()
if(NOT EXISTS ${prefix}/play/text.txt)
  message(FATAL_ERROR "the installed game wrote no text grid")
endif()
# Without --headless the installed game hands over to its window's program, found in the
# prefix: with no display that program refuses in its own words.
if(WINDOW)
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
                          SDL_AUDIODRIVER=dummy ${prefix}/bin/zimbro --dir ${prefix}/play
                  RESULT_VARIABLE rc ERROR_VARIABLE said)
  if(NOT rc EQUAL 2 OR NOT said MATCHES "no display could be opened")
    message(FATAL_ERROR "the installed game did not reach its window (status ${rc}): ${said}")
  endif()
endif()
file(REMOVE_RECURSE ${prefix})
message(STATUS "install holds")
