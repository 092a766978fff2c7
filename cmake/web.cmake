# The browser build with emscripten: the game, unchanged, on the web host; and the headless
# host compiled to wasm for node, so a replay can be compared with the native build's.
# Configure with: emcmake cmake -S . -B build-web -DZIMBRO_GENERATED_DIR=build/generated
set(ZIMBRO_GENERATED_DIR "" CACHE PATH "generated sources (pictures, font) of a native build")
if(NOT EXISTS "${ZIMBRO_GENERATED_DIR}/builtin_pictures.cpp")
  message(FATAL_ERROR "ZIMBRO_GENERATED_DIR must name a native build's generated folder")
endif()

add_compile_options(-Wall -Wextra -fexceptions -O2)
add_link_options(-fexceptions)

# The header-only libraries come from the Debian packages, seen through a folder of their own
# so that no other system header reaches the wasm build.
set(hostinc ${CMAKE_BINARY_DIR}/hostinc)
file(MAKE_DIRECTORY ${hostinc})
foreach(lib nlohmann CLI)
  if(NOT EXISTS ${hostinc}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${hostinc}/${lib} SYMBOLIC)
  endif()
endforeach()

include_directories(SYSTEM ${hostinc})

# The same layers as the native build (cmake/layers.cmake), with the page's host in place
# of the window's and no PNG writer.
include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)
zimbro_layer(zimbro_host_web FOLDERS host/web EXCLUDE "/web_main\\.cpp$"
  SEES zimbro_host_sources zimbro_host_present zimbro_host_net zimbro_run zimbro_host_watch)
zimbro_check_layered("host/sdl")
# A record names the program's version, as the native build's records do, and the network
# game's handshake compares it with the other machine's.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/host/sources/record_header.cpp
  ${CMAKE_SOURCE_DIR}/src/host/sources/net/handshake.cpp PROPERTIES
  COMPILE_DEFINITIONS ZIMBRO_VERSION="${PROJECT_VERSION}")

# The headless runner under node, reading and writing the real file system.
add_executable(zimbro_node ${CMAKE_SOURCE_DIR}/src/main.cpp)
zimbro_layer_program(zimbro_node SEES zimbro_run zimbro_host_outputs)
target_link_options(zimbro_node PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# The library maths the game relies on, checked under node as in every build.
enable_testing()
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/maths_table ${CMAKE_BINARY_DIR}/maths_table)

# The page: the game on the web host, its waits yielding to the browser.
add_executable(zimbro_web ${CMAKE_SOURCE_DIR}/src/host/web/web_main.cpp)
zimbro_layer_program(zimbro_web SEES zimbro_run zimbro_host_web)
set_target_properties(zimbro_web PROPERTIES OUTPUT_NAME zimbro RUNTIME_OUTPUT_DIRECTORY
                      ${CMAKE_BINARY_DIR}/site)
target_link_options(zimbro_web PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
                    -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
                    -sEXPORTED_RUNTIME_METHODS=FS -sENVIRONMENT=web -sMODULARIZE=0)
foreach(page index.html page.js page_window.js gamepad.js net.js style.css watch.js share.js
             watch.css)
  configure_file(${CMAKE_SOURCE_DIR}/web/${page} ${CMAKE_BINARY_DIR}/site/${page} COPYONLY)
endforeach()
# The game's icon as the page's favicon, drawn by the native build.
set(favicon "${ZIMBRO_GENERATED_DIR}/../icons/zimbro-fandle-32.png")
if(EXISTS "${favicon}")
  configure_file("${favicon}" ${CMAKE_BINARY_DIR}/site/favicon.png COPYONLY)
else()
  message(WARNING "no icon at ${favicon}: the page has no favicon")
endif()
