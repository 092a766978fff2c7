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

file(GLOB_RECURSE CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/frame/*.cpp
  ${CMAKE_SOURCE_DIR}/src/field/*.cpp ${CMAKE_SOURCE_DIR}/src/controls/*.cpp
  ${CMAKE_SOURCE_DIR}/src/economy/*.cpp ${CMAKE_SOURCE_DIR}/src/launch/*.cpp
  ${CMAKE_SOURCE_DIR}/src/startup/*.cpp ${CMAKE_SOURCE_DIR}/src/computer/*.cpp
  ${CMAKE_SOURCE_DIR}/src/tutorial/*.cpp)
add_library(zimbro_core STATIC ${CORE_SOURCES}
  ${ZIMBRO_GENERATED_DIR}/builtin_pictures.cpp ${ZIMBRO_GENERATED_DIR}/builtin_font.cpp)
target_include_directories(zimbro_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(zimbro_core SYSTEM PUBLIC ${hostinc})

# The hosts' common code, as the native build has it, but for the window (SDL) and the PNG
# writer (libpng): globbed, so that a new host file reaches both builds.
file(GLOB_RECURSE HOST_COMMON CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/host/*.cpp)
list(FILTER HOST_COMMON EXCLUDE REGEX "/src/host/(web|sdl)/|/png_output\\.cpp$")
add_library(zimbro_host STATIC ${HOST_COMMON})
target_link_libraries(zimbro_host PUBLIC zimbro_core)

# The headless runner under node, reading and writing the real file system.
add_executable(zimbro_node ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(zimbro_node PRIVATE zimbro_host)
target_link_options(zimbro_node PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# The library maths the game relies on, checked under node as in every build.
enable_testing()
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/maths_table ${CMAKE_BINARY_DIR}/maths_table)

# The page: the game on the web host, its waits yielding to the browser.
add_executable(zimbro_web ${CMAKE_SOURCE_DIR}/src/host/web/web_main.cpp
               ${CMAKE_SOURCE_DIR}/src/host/web/web_host.cpp
               ${CMAKE_SOURCE_DIR}/src/host/web/web_picture.cpp)
target_link_libraries(zimbro_web PRIVATE zimbro_host)
set_target_properties(zimbro_web PROPERTIES OUTPUT_NAME zimbro RUNTIME_OUTPUT_DIRECTORY
                      ${CMAKE_BINARY_DIR}/site)
target_link_options(zimbro_web PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
                    -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
                    -sEXPORTED_RUNTIME_METHODS=FS -sENVIRONMENT=web -sMODULARIZE=0)
foreach(page index.html page.js page_window.js gamepad.js style.css)
  configure_file(${CMAKE_SOURCE_DIR}/web/${page} ${CMAKE_BINARY_DIR}/site/${page} COPYONLY)
endforeach()
# The game's icon as the page's favicon, drawn by the native build.
set(favicon "${ZIMBRO_GENERATED_DIR}/../icons/zimbro-fandle-32.png")
if(EXISTS "${favicon}")
  configure_file("${favicon}" ${CMAKE_BINARY_DIR}/site/favicon.png COPYONLY)
else()
  message(WARNING "no icon at ${favicon}: the page has no favicon")
endif()
