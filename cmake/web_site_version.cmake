# The service worker of the site in SITE: every file of FILES (paths within SITE) named
# with its SHA-256, and the build after all of them together, so that any change of a
# file makes a new build; written from TEMPLATE into OUT. Included by web_site.cmake, or
# run as cmake -DSITE=DIR -DFILES=a,b,... -DTEMPLATE=sw.js.in -DOUT=DIR/sw.js -P this file.
string(REPLACE "," ";" FILES "${FILES}")
set(entries "")
set(all "")
foreach(f ${FILES})
  file(SHA256 ${SITE}/${f} digest)
  list(APPEND entries "['${f}', '${digest}']")
  string(APPEND all "${f} ${digest}\n")
endforeach()
list(JOIN entries ",\n  " joined)
set(KALVEN_SITE_FILES "[\n  ${joined},\n]")
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 KALVEN_SITE_VERSION)
configure_file(${TEMPLATE} ${OUT} @ONLY)
