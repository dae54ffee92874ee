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
foreach(f ${PAGE})
  get_filename_component(dir ${f} DIRECTORY)
  file(COPY ${SOURCE}/platform/web/${f} DESTINATION ${SITE}/${dir})
endforeach()
# The guides the page links to; the manifest's icons.
file(COPY ${SOURCE}/docs/COURSES.md ${SOURCE}/docs/REPLAYS.md DESTINATION ${SITE}/docs)
file(COPY ${BUILD}/icons DESTINATION ${SITE})
file(READ ${SITE}/index.html html)
string(STRIP "${SIZES}" SIZES)
string(REPLACE "@PROGRAM_SIZES@" "${SIZES}" html "${html}")
file(WRITE ${SITE}/index.html "${html}")

# The service worker, naming every file above with its digest (cmake/web_site_version.cmake).
file(GLOB_RECURSE FILES RELATIVE ${SITE} ${SITE}/*)
list(SORT FILES)
set(TEMPLATE ${SOURCE}/platform/web/sw.js.in)
set(OUT ${SITE}/sw.js)
include(${SOURCE}/cmake/web_site_version.cmake)

file(GLOB_RECURSE files ${SITE}/*)
foreach(f ${files})
  execute_process(COMMAND gzip -9 -n -k -f ${f} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${f}")
  endif()
endforeach()
