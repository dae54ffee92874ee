# Run by the browser build after each link (cmake -P): the site, build-web/site/, made
# afresh holding only what the page needs and its service worker, each file beside a gzip
# copy for servers that
# send precompressed files. The page learns the program's sizes for its progress bar.
#   -DBUILD=build-web -DSOURCE=source tree -DPAGE="index.html|page.css|page/main.js|..."
set(SITE ${BUILD}/site)
string(REPLACE "|" ";" PAGE "${PAGE}")
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/page ${SITE}/docs)
set(PROGRAM kalven.js kalven.wasm kalven.data)
set(SIZES "")
foreach(f ${PROGRAM})
  file(SIZE ${BUILD}/${f} size)
  string(APPEND SIZES "${f}=${size} ")
  file(COPY ${BUILD}/${f} DESTINATION ${SITE})
endforeach()
# The page's modules go out joined into one, page.js (scripts/bundle_page.py): one fetch
# instead of a cascade of imports, each of which costs a round trip or a service worker's turn.
foreach(f ${PAGE})
  if(NOT f MATCHES "^page/.*\\.js$")
    get_filename_component(dir ${f} DIRECTORY)
    file(COPY ${SOURCE}/platform/web/${f} DESTINATION ${SITE}/${dir})
  endif()
endforeach()
execute_process(COMMAND python3 ${SOURCE}/scripts/bundle_page.py ${SOURCE}/platform/web/page/main.js ${SITE}/page.js
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the page's modules could not be joined")
endif()
# The guides the page links to; the manifest's icons.
file(COPY ${SOURCE}/docs/COURSES.md ${SOURCE}/docs/REPLAYS.md DESTINATION ${SITE}/docs)
file(COPY ${BUILD}/icons DESTINATION ${SITE})
file(READ ${SITE}/index.html html)
string(STRIP "${SIZES}" SIZES)
string(REPLACE "@PROGRAM_SIZES@" "${SIZES}" html "${html}")
# The page's style sheets joined into page.css in the page's order: one fetch for all (the
# first sheet's link names the joined one, the others go).
string(REGEX MATCHALL "<link rel=\"stylesheet\" href=\"[^\"]+\">\n" sheets "${html}")
set(style "")
set(joined "<link rel=\"stylesheet\" href=\"page.css\">\n")
foreach(link ${sheets})
  string(REGEX REPLACE ".*href=\"([^\"]+)\".*" "\\1" sheet "${link}")
  file(READ ${SOURCE}/platform/web/${sheet} text)
  string(APPEND style "${text}")
  file(REMOVE ${SITE}/${sheet})
  string(REPLACE "${link}" "${joined}" html "${html}")
  set(joined "")
endforeach()
file(WRITE ${SITE}/page.css "${style}")
file(GLOB left ${SITE}/page/*)
if(NOT left)
  file(REMOVE_RECURSE ${SITE}/page)
endif()
file(WRITE ${SITE}/index.html "${html}")

# The service worker, naming every file above with its digest (cmake/web_site_version.cmake).
file(GLOB_RECURSE FILES RELATIVE ${SITE} ${SITE}/*)
list(SORT FILES)
set(TEMPLATE ${SOURCE}/platform/web/sw.js.in)
set(OUT ${SITE}/sw.js)
include(${SOURCE}/cmake/web_site_version.cmake)

# zopfli writes the same gzip format about 5 % smaller than gzip -9 (scripts/deps.sh web
# installs it); without it, gzip -9.
find_program(ZOPFLI zopfli)
file(GLOB_RECURSE files ${SITE}/*)
foreach(f ${files})
  if(ZOPFLI)
    execute_process(COMMAND ${ZOPFLI} --gzip ${f} RESULT_VARIABLE failed)
  else()
    execute_process(COMMAND gzip -9 -n -k -f ${f} RESULT_VARIABLE failed)
  endif()
  if(failed)
    message(FATAL_ERROR "${f} could not be compressed")
  endif()
endforeach()
