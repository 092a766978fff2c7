# Golden replays: runs one case folder on the headless game and compares every expected file
# byte for byte; with -DREMAKE=ON it writes the outputs over the expected files instead.
#
#   cmake -DZIMBRO=build/zimbro -DSOURCE_DIR=. -DCASE_DIR=tests/golden/title
#         -DWORK_DIR=build/golden/title [-DREMAKE=ON] -P tests/golden/run_case.cmake
#
# A case folder holds a file `case` and the expected files it names:
#   args OPTIONS...   the game's options (--keys, --polls, --until); a --keys path is taken
#                     from the repository's root; a `keys` file beside `case` is fed too
#   game FILE...      files (from the repository's root) put into the game folder first
#   expect FILE...    text.txt, state.json, screen.png, and files the game leaves in its
#                     game folder (data)
# Lines starting with # are comments. Every case also holds the sound of its run: the
# SHA-256 of the WAV that --audio writes, in `audio.sha256` (a run's WAV is megabytes).
# A failing case keeps its outputs in WORK_DIR, audio.wav among them.
cmake_minimum_required(VERSION 3.22)
foreach(var ZIMBRO SOURCE_DIR CASE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "golden: ${var} is not set")
  endif()
endforeach()
get_filename_component(case_name "${CASE_DIR}" NAME)
if(NOT EXISTS "${CASE_DIR}/case")
  message(FATAL_ERROR "golden ${case_name}: no file `case` in ${CASE_DIR}")
endif()

set(args "")
set(game_files "")
set(expected "")
file(STRINGS "${CASE_DIR}/case" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  separate_arguments(words UNIX_COMMAND "${line}")
  list(POP_FRONT words what)
  if(what STREQUAL "args")
    list(APPEND args ${words})
  elseif(what STREQUAL "game")
    list(APPEND game_files ${words})
  elseif(what STREQUAL "expect")
    list(APPEND expected ${words})
  else()
    message(FATAL_ERROR "golden ${case_name}: unknown line in case: ${line}")
  endif()
endforeach()
if(NOT expected)
  message(FATAL_ERROR "golden ${case_name}: the case expects no file")
endif()

# A --keys path is the repository's; the case's own script comes after the options.
set(options "")
set(next_is_keys OFF)
foreach(word IN LISTS args)
  if(next_is_keys AND NOT IS_ABSOLUTE "${word}")
    set(word "${SOURCE_DIR}/${word}")
  endif()
  set(next_is_keys OFF)
  if(word STREQUAL "--keys")
    set(next_is_keys ON)
  endif()
  list(APPEND options "${word}")
endforeach()
if(EXISTS "${CASE_DIR}/keys")
  list(APPEND options --keys "${CASE_DIR}/keys")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/game")
foreach(f IN LISTS game_files)
  file(COPY "${SOURCE_DIR}/${f}" DESTINATION "${WORK_DIR}/game")
endforeach()
foreach(f IN LISTS expected)
  if(f STREQUAL "text.txt")
    list(APPEND options --text "${WORK_DIR}/text.txt")
  elseif(f STREQUAL "state.json")
    list(APPEND options --state "${WORK_DIR}/state.json")
  elseif(f STREQUAL "screen.png")
    list(APPEND options --screen "${WORK_DIR}/screen.png")
  endif()
endforeach()

list(APPEND options --audio "${WORK_DIR}/audio.wav")

execute_process(COMMAND "${ZIMBRO}" --headless --dir "${WORK_DIR}/game" ${options}
  WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE status
  OUTPUT_FILE "${WORK_DIR}/stdout.txt" ERROR_FILE "${WORK_DIR}/stderr.txt" TIMEOUT 120)
if(NOT status EQUAL 0)
  file(READ "${WORK_DIR}/stderr.txt" stderr)
  message(FATAL_ERROR "golden ${case_name}: the game ended with ${status}: ${stderr}")
endif()

# Where each expected file comes out of the run.
function(output_of name result)
  if(name STREQUAL "text.txt" OR name STREQUAL "state.json" OR name STREQUAL "screen.png")
    set(${result} "${WORK_DIR}/${name}" PARENT_SCOPE)
  else()
    set(${result} "${WORK_DIR}/game/${name}" PARENT_SCOPE)
  endif()
endfunction()

# The sound: the hash of every byte of the WAV.
if(NOT EXISTS "${WORK_DIR}/audio.wav")
  message(FATAL_ERROR "golden ${case_name}: the run left no audio.wav")
endif()
file(SHA256 "${WORK_DIR}/audio.wav" audio_hash)
set(audio_line "${audio_hash}  audio.wav\n")

if(REMAKE)
  file(WRITE "${CASE_DIR}/audio.sha256" "${audio_line}")
  foreach(f IN LISTS expected)
    output_of("${f}" out)
    if(NOT EXISTS "${out}")
      message(FATAL_ERROR "golden ${case_name}: the run left no ${f}")
    endif()
    file(COPY_FILE "${out}" "${CASE_DIR}/${f}")
  endforeach()
  message(STATUS "golden ${case_name}: remade ${expected} audio.sha256")
  return()
endif()

find_program(DIFF diff)
set(failed "")
foreach(f IN LISTS expected)
  output_of("${f}" out)
  if(NOT EXISTS "${CASE_DIR}/${f}")
    list(APPEND failed "${f} (no expected file: remake the case)")
    continue()
  endif()
  if(NOT EXISTS "${out}")
    list(APPEND failed "${f} (the run left none)")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${CASE_DIR}/${f}" "${out}"
    RESULT_VARIABLE differs)
  if(differs)
    list(APPEND failed "${f}")
    if(DIFF AND NOT f MATCHES "\\.png$")
      execute_process(COMMAND "${DIFF}" -a -u --label "expected/${f}" --label "got/${f}"
        "${CASE_DIR}/${f}" "${out}" OUTPUT_VARIABLE shown)
      message("${shown}")
    endif()
  endif()
endforeach()
if(NOT EXISTS "${CASE_DIR}/audio.sha256")
  list(APPEND failed "audio.sha256 (no expected file: remake the case)")
else()
  file(READ "${CASE_DIR}/audio.sha256" expected_audio)
  if(NOT expected_audio STREQUAL audio_line)
    list(APPEND failed "the sound (audio.wav's SHA-256 is ${audio_hash})")
  endif()
endif()
if(failed)
  message(FATAL_ERROR "golden ${case_name}: differs in ${failed}; the run's outputs stay in "
    "${WORK_DIR}; tools/golden.sh --remake ${case_name} makes them the expected files")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "golden ${case_name}: every file as expected")
