# The text screen's CP437 glyphs are made at build time from Debian's unifont package:
# a small host program picks the glyphs of the CP437 characters out of unifont.hex and
# writes them as a C++ table. No font data lives in the repository.
set(KALVEN_UNIFONT_HEX /usr/share/unifont/unifont.hex CACHE FILEPATH "unifont .hex file for the text screen")
if(NOT EXISTS ${KALVEN_UNIFONT_HEX})
  message(FATAL_ERROR "${KALVEN_UNIFONT_HEX} not found: install the unifont package (apt-get install unifont)")
endif()

add_executable(kalven-unifont-gen ${CMAKE_SOURCE_DIR}/cmake/unifont_gen.cpp ${CMAKE_SOURCE_DIR}/platform/cp437.cpp)
target_include_directories(kalven-unifont-gen PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(kalven-unifont-gen PRIVATE ${KALVEN_WARNINGS})

set(KALVEN_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font_cp437.cpp)
add_custom_command(
  OUTPUT ${KALVEN_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND kalven-unifont-gen ${KALVEN_UNIFONT_HEX} ${KALVEN_FONT_SOURCE}
  DEPENDS kalven-unifont-gen ${KALVEN_UNIFONT_HEX}
  COMMENT "Making the text screen's glyphs from ${KALVEN_UNIFONT_HEX}"
  VERBATIM)
