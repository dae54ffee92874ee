# The browser build (configured by emcmake, see scripts/web.sh): the core, the web backend
# and the page. Nothing that needs libpng (the tool, the screenshot key) is part of it.
include(${CMAKE_SOURCE_DIR}/cmake/unifont.cmake)

set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
file(GLOB WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(WEB_GLUE ${WEB_DIR}/web_glue.js)
set(WEB_STORAGE ${WEB_DIR}/web_storage.js)

# Wasm SIMD (in every browser since 2023): the column drawer takes its SSE2 path through
# emscripten's translation of the intrinsics.
target_compile_options(kalven-core PRIVATE -msimd128 -msse2)

# Size: what must arrive before the first menu is mostly this program, so all but the
# frame's own code (drawing, moving, the HUD's pictures, the landscape's making, the
# flight loop) is built for size; -O3 there keeps the frame's speed. (The flight loop at
# -Os would let the optimizer fold CPlayer::DrawWindow into it, where ASYNCIFY instruments it.)
set(WEB_FRAME_CODE "/(voxel|object|vga|gen)/|/main/gameloop\\.cpp$|/platform/(screen_image|resample)\\.cpp$")
foreach(source ${KALVEN_SOURCES} ${WEB_SOURCES})
  if(NOT source MATCHES "${WEB_FRAME_CODE}")
    set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS -Os)
  endif()
endforeach()

add_executable(kalven ${WEB_SOURCES} ${KALVEN_FONT_SOURCE})
target_include_directories(kalven PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(kalven PRIVATE kalven-core)
target_compile_options(kalven PRIVATE ${KALVEN_WARNINGS})
# ASYNCIFY lets the game's blocking loops sleep while the browser runs; its default stack
# of 4 KB is too small for the deepest waits. It instruments every function that makes an
# indirect call, since that might reach a sleep; asyncify_remove.txt names the frame's
# hot ones that never do (drawing, moving a glider: the keys and the pad are read without
# a wait), which keeps the frame as fast as without ASYNCIFY.
set(WEB_ASYNCIFY -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_REMOVE=@${WEB_DIR}/asyncify_remove.txt)
target_link_options(kalven PRIVATE
  ${WEB_ASYNCIFY} -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web -lidbfs.js "SHELL:--pre-js ${WEB_GLUE}" "SHELL:--pre-js ${WEB_STORAGE}" --preload-file ${CMAKE_SOURCE_DIR}/data@/data)
set_target_properties(kalven PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${WEB_GLUE};${WEB_STORAGE};${WEB_DATA};${WEB_DIR}/asyncify_remove.txt")

# Installable and offline: the manifest's icons, top views of a shipped course drawn by the
# desktop's kalven-tool (scripts/web.sh builds it and names it); the site's service worker
# (sw.js) names every file of the site with its digest.
set(KALVEN_TOOL "${CMAKE_SOURCE_DIR}/build/kalven-tool" CACHE FILEPATH "The desktop's kalven-tool, to draw the page's icons")
if(NOT EXISTS ${KALVEN_TOOL})
  message(FATAL_ERROR "The page's icons are drawn by the desktop's kalven-tool, not found at ${KALVEN_TOOL}: "
                      "build it (scripts/build.sh) or name it with -DKALVEN_TOOL=PATH; scripts/web.sh does both")
endif()
set(WEB_ICONS "")
foreach(size 192 512)
  set(icon ${CMAKE_BINARY_DIR}/icons/kalven-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND ${KALVEN_TOOL} icon ISLANDS --size ${size} -o ${icon}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/data
    DEPENDS ${KALVEN_TOOL} ${WEB_DATA} VERBATIM)
  list(APPEND WEB_ICONS ${icon})
endforeach()

# The site (build-web/site/): the page, the program, the icons and the guides the page
# links to, its service worker, with gzip copies (cmake/web_site.cmake), made again
# whenever one of them changes.
file(GLOB WEB_MODULES CONFIGURE_DEPENDS RELATIVE ${WEB_DIR} ${WEB_DIR}/page/*.js ${WEB_DIR}/page/*.css)
set(WEB_PAGE_FILES index.html page.css manifest.webmanifest ${WEB_MODULES})
list(TRANSFORM WEB_PAGE_FILES PREPEND ${WEB_DIR}/ OUTPUT_VARIABLE WEB_PAGE_SOURCES)
string(REPLACE ";" "|" WEB_PAGE_LIST "${WEB_PAGE_FILES}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/index.html
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR} "-DPAGE=${WEB_PAGE_LIST}"
          -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS kalven ${WEB_PAGE_SOURCES} ${WEB_ICONS} ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
          ${CMAKE_SOURCE_DIR}/scripts/bundle_page.py
          ${WEB_DIR}/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/web_site_version.cmake
          ${CMAKE_SOURCE_DIR}/docs/COURSES.md ${CMAKE_SOURCE_DIR}/docs/REPLAYS.md
  VERBATIM)
add_custom_target(kalven-site ALL DEPENDS ${CMAKE_BINARY_DIR}/site/index.html)

# The frame benchmark in wasm (scripts/web.sh bench), linked as the game is: BM_Frame's
# frame on the flat test course, for node and the browser.
add_executable(kalven-frame-bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/frame_loop.cpp
  ${CMAKE_SOURCE_DIR}/bench/web/frame_main.cpp)
target_link_libraries(kalven-frame-bench PRIVATE kalven-core)
target_compile_options(kalven-frame-bench PRIVATE ${KALVEN_WARNINGS})
target_link_options(kalven-frame-bench PRIVATE ${WEB_ASYNCIFY} -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web,node --preload-file ${CMAKE_SOURCE_DIR}/tests/data/game@/game)
set_target_properties(kalven-frame-bench PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# The unit tests that need neither the tool nor libpng, run under node (tests/web/unit.test.mjs):
# the same checks in wasm, recorded flights included.
option(KALVEN_WEB_TESTS "Build the unit tests for node" OFF)
if(KALVEN_WEB_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  file(GLOB WEB_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/*.cpp)
  list(FILTER WEB_TEST_SOURCES EXCLUDE REGEX "/tests/(web|e2e|scripts|data|server)/")
  # What runs the tool or needs the desktop's libraries (pictures, animations) stays with
  # the desktop build, and so do tests of processes (node has no fork): all of tests/tools/,
  # tests/shipped/ (it flies every course with the tool) and these.
  set(DESKTOP_ONLY_TESTS
    gen/tool_test.cpp
    main/colors_test.cpp
    platform/replace_file_test.cpp
    replay/detail_test.cpp
    replay/flight_test.cpp
    replay/ghost_hostile_test.cpp
    replay/ghost_test.cpp
    replay/interrupt_test.cpp
    voxel/tool_test.cpp)
  list(FILTER WEB_TEST_SOURCES EXCLUDE REGEX "/tests/(tools|shipped)/")
  foreach(test ${DESKTOP_ONLY_TESTS})
    list(REMOVE_ITEM WEB_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/${test})
  endforeach()
  add_executable(kalven-tests ${WEB_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/web/node_umask.cpp)
  target_link_libraries(kalven-tests PRIVATE kalven-core gtest gtest_main)
  target_precompile_headers(kalven-tests PRIVATE <gtest/gtest.h> <string> <vector>)
  target_compile_options(kalven-tests PRIVATE ${KALVEN_WARNINGS}
    -include ${CMAKE_SOURCE_DIR}/tests/web/no_death_tests.h)
  target_compile_definitions(kalven-tests PRIVATE
    KALVEN_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data" KALVEN_SHIPPED_DATA="${CMAKE_SOURCE_DIR}/data")
  target_link_options(kalven-tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    -lnodefs.js --pre-js ${CMAKE_SOURCE_DIR}/tests/web/node_mount.js)
  set_target_properties(kalven-tests PROPERTIES SUFFIX ".js" LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/node_mount.js)
endif()
