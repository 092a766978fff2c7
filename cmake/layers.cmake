# The program's layers, each a library of its own that the compiler holds to its place:
#
#   platform                  the modelled PC; sees only itself
#   game                      frame/ and its routine groups; sees the platform
#   computer, tutorial        beside the game, on the same platform; see the game
#   host parts                present, outputs, sources, headless, net, sdl, web, and the
#                             run (src/host/*.cpp: the options, runGame, wireSources)
#
# Every file includes from src/ ("platform/x.h", "frame/y.h"), but no target is given src/
# itself: each gets an include root of its own, made here in the build tree, that holds links
# to the headers of its own folders and of the layers it may see, and nothing else. A game
# file that includes a host header fails to compile ("No such file or directory"); one that
# calls the host is refused by the Machine itself (its host is private to the platform). A
# layer links only the layers it sees, so a call past them fails to link as well.
#
# Sources are globbed per folder: a new file needs no edit here (cmake runs again by itself);
# a new folder is added to a layer below, and the configure fails until it is.
#
# Used by both builds (CMakeLists.txt natively, cmake/web.cmake for the browser), after
# ZIMBRO_GENERATED_DIR names the folder of the packed pictures and font.
include_guard(GLOBAL)

set(ZIMBRO_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)
set(_zf_src ${CMAKE_SOURCE_DIR}/src)

# zimbro_layer(<name> FOLDERS <folders under src/> [SEES <layers>] [HEADERS <headers under src/>]
#              [SOURCES <more sources>] [EXCLUDE <regex>])
# A static library of the .cpp files of FOLDERS (each folder alone, not its subfolders) and
# SOURCES, less those matching EXCLUDE. It may include its own headers, HEADERS, and every
# header its SEES layers may include; it links those layers.
function(zimbro_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "EXCLUDE" "FOLDERS;SEES;HEADERS;SOURCES")
  set(sources ${L_SOURCES})
  set(visible ${L_HEADERS})
  foreach(folder ${L_FOLDERS})
    file(GLOB cpps CONFIGURE_DEPENDS ${_zf_src}/${folder}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${_zf_src} ${_zf_src}/${folder}/*.h)
    list(APPEND sources ${cpps})
    list(APPEND visible ${headers})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZIMBRO_LAYERED_SOURCES ${sources})  # left out or not
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  foreach(layer ${L_SEES})
    get_property(seen GLOBAL PROPERTY ZIMBRO_LAYER_VISIBLE_${layer})
    list(APPEND visible ${seen})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_property(GLOBAL PROPERTY ZIMBRO_LAYER_VISIBLE_${name} ${visible})
  set_property(GLOBAL APPEND PROPERTY ZIMBRO_LAYERS ${name})

  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${L_SEES})
  _zf_make_root(${name} "${visible}")
endfunction()

# zimbro_layer_program(<target> SEES <layers>): an executable's own files (main.cpp) see only
# the layers named, as a layer does.
function(zimbro_layer_program target)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "SEES")
  set(visible "")
  foreach(layer ${L_SEES})
    get_property(seen GLOBAL PROPERTY ZIMBRO_LAYER_VISIBLE_${layer})
    list(APPEND visible ${seen})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  target_link_libraries(${target} PRIVATE ${L_SEES})
  _zf_make_root(${target} "${visible}")
endfunction()

# The include root of one target: a folder of links, one for each header it may include,
# at the header's own path under src/. Links that are no longer wanted (a header moved, a
# layer's view narrowed) are removed, so a root never shows more than this configure says.
function(_zf_make_root target visible)
  set(root ${ZIMBRO_LAYER_ROOTS}/${target})
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  foreach(rel ${present})
    if(NOT rel IN_LIST visible)
      file(REMOVE ${root}/${rel})
    endif()
  endforeach()
  foreach(rel ${visible})
    if(NOT IS_SYMLINK ${root}/${rel})
      get_filename_component(folder ${root}/${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${_zf_src}/${rel} ${root}/${rel} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
  # The target's compile flags, one a line, for the test that compiles a probe file as one
  # of the target's own files (tests/check_layer_probe.cmake). The compiler's own include
  # folders stay out, as on the target's real command lines.
  set(p "$<TARGET_PROPERTY:${target},")
  string(REGEX REPLACE "([+.])" "\\\\\\1" implicit "${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES}")
  string(REPLACE ";" "|" implicit "${implicit}")
  set(includes "$<FILTER:${p}INCLUDE_DIRECTORIES>,EXCLUDE,^(${implicit})$>")
  file(GENERATE OUTPUT ${ZIMBRO_LAYER_ROOTS}/${target}.flags CONTENT
    "-std=c++${CMAKE_CXX_STANDARD}\n-I$<JOIN:${includes},\n-I>\n\
-D$<JOIN:${p}COMPILE_DEFINITIONS>,\n-D>\n$<JOIN:${p}COMPILE_OPTIONS>,\n>\n")
endfunction()

# Every source file under src/ is in a layer (or is a program's own main): a folder that no
# layer names would otherwise build into nothing. `elsewhere` lists folders that only the
# other build compiles (the window natively, the page in the browser).
function(zimbro_check_layered elsewhere)
  get_property(layered GLOBAL PROPERTY ZIMBRO_LAYERED_SOURCES)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS RELATIVE ${_zf_src} ${_zf_src}/*.cpp)
  set(loose "")
  foreach(rel ${all})
    get_filename_component(folder ${rel} DIRECTORY)
    if(rel STREQUAL "main.cpp" OR rel STREQUAL "host/web/web_main.cpp"
       OR folder IN_LIST elsewhere OR ${_zf_src}/${rel} IN_LIST layered)
      continue()
    endif()
    list(APPEND loose src/${rel})
  endforeach()
  if(loose)
    string(REPLACE ";" "\n  " loose "${loose}")
    message(FATAL_ERROR "In no layer (add the folder to one in cmake/layers.cmake):\n  ${loose}")
  endif()
endfunction()

# The layers both builds share. Each names only what it may use.
zimbro_layer(zimbro_platform FOLDERS platform
  SOURCES ${ZIMBRO_GENERATED_DIR}/builtin_font.cpp)
zimbro_layer(zimbro_game FOLDERS frame field controls economy launch startup
  SOURCES ${ZIMBRO_GENERATED_DIR}/builtin_pictures.cpp
  SEES zimbro_platform)
zimbro_layer(zimbro_computer FOLDERS computer SEES zimbro_game)
zimbro_layer(zimbro_tutorial FOLDERS tutorial SEES zimbro_computer)

# The host's parts: what turns the machine's screen and speaker into pictures, sound and a
# pace; the files written at the end of a run; the keystroke sources (the computer seats read
# the command line's choice of seats); the headless host; the network game.
zimbro_layer(zimbro_host_present FOLDERS host/present SEES zimbro_platform)
if(NOT ZIMBRO_PNG)
  set(_zf_no_png "/png_output\\.cpp$")  # no libpng (the page, a bare headless-only build)
endif()
zimbro_layer(zimbro_host_outputs FOLDERS host/outputs SEES zimbro_host_present
  HEADERS host/options.h EXCLUDE "${_zf_no_png}")  # the files a run's options name
zimbro_layer(zimbro_host_sources FOLDERS host/sources SEES zimbro_computer
  HEADERS host/options.h)
zimbro_layer(zimbro_host_headless FOLDERS host/headless SEES zimbro_host_sources)
# The network game checks the two builds' arithmetic by a short game of its own (runGame).
zimbro_layer(zimbro_host_net FOLDERS host/sources/net SEES zimbro_host_headless zimbro_tutorial
  HEADERS host/run_game.h host/run_sources.h)
# The run: the command line, runGame and the one wiring of a run's sources.
zimbro_layer(zimbro_run FOLDERS host SEES zimbro_host_net zimbro_tutorial zimbro_host_outputs)
target_link_libraries(zimbro_host_net PUBLIC zimbro_run)  # runGame: the two link each other
# Watching a record: the run on a clock of its own, for the window and the page alike.
zimbro_layer(zimbro_host_watch FOLDERS host/watch SEES zimbro_run)

# Everything, for the tests, the benchmarks and the tools, which see all of src/ (and the
# window or the page, whichever this build has).
add_library(zimbro_core INTERFACE)
target_link_libraries(zimbro_core INTERFACE zimbro_tutorial)
target_include_directories(zimbro_core INTERFACE ${CMAKE_SOURCE_DIR}/src)
add_library(zimbro_host INTERFACE)
target_link_libraries(zimbro_host INTERFACE zimbro_core zimbro_run zimbro_host_outputs
                      zimbro_host_watch
                      $<TARGET_NAME_IF_EXISTS:zimbro_host_sdl>)
