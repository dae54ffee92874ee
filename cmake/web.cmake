# The browser build (configured by emcmake, see scripts/web.sh): the core, the web backend
# and the page. Nothing that needs libpng (the tool, the screenshot key) is part of it.
include(${CMAKE_SOURCE_DIR}/cmake/unifont.cmake)

set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
file(GLOB WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(WEB_GLUE ${WEB_DIR}/web_glue.js)

add_executable(kalven ${WEB_SOURCES} ${KALVEN_FONT_SOURCE})
target_include_directories(kalven PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(kalven PRIVATE kalven-core)
target_compile_options(kalven PRIVATE ${KALVEN_WARNINGS})
# ASYNCIFY lets the game's blocking loops sleep while the browser runs; its default stack
# of 4 KB is too small for the deepest waits.
target_link_options(kalven PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web -lidbfs.js --pre-js ${WEB_GLUE} --preload-file ${CMAKE_SOURCE_DIR}/data@/data)
set_target_properties(kalven PROPERTIES SUFFIX ".js" LINK_DEPENDS "${WEB_GLUE};${WEB_DATA}")

# The page beside the program, and the course guide it links to.
set(WEB_PAGE_FILES index.html page.js page.css)
set(WEB_PAGE_OUTPUTS "")
foreach(f ${WEB_PAGE_FILES})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/${f} ${CMAKE_BINARY_DIR}/${f}
    DEPENDS ${WEB_DIR}/${f} VERBATIM)
  list(APPEND WEB_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/${f})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/docs/COURSES.md
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/docs ${CMAKE_BINARY_DIR}/docs
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/COURSES.md VERBATIM)
add_custom_target(kalven-page ALL DEPENDS ${WEB_PAGE_OUTPUTS} ${CMAKE_BINARY_DIR}/docs/COURSES.md)
add_dependencies(kalven kalven-page)
