# The text screen's CP437 glyphs are made at build time from Debian's unifont package:
# a small host program picks the glyphs of the CP437 characters out of unifont.hex and
# writes them as a C++ table. No font data lives in the repository.
set(KALVEN_UNIFONT_HEX /usr/share/unifont/unifont.hex CACHE FILEPATH "unifont .hex file for the text screen")
if(NOT EXISTS ${KALVEN_UNIFONT_HEX})
  message(FATAL_ERROR "${KALVEN_UNIFONT_HEX} not found: install the unifont package (apt-get install unifont)")
endif()

set(KALVEN_UNIFONT_GEN_SOURCES ${CMAKE_SOURCE_DIR}/cmake/unifont_gen.cpp ${CMAKE_SOURCE_DIR}/platform/cp437.cpp)
if(CMAKE_CROSSCOMPILING)
  # The generator runs here, on the build machine: made by the machine's own compiler,
  # not the target's (a web build would make it a wasm module).
  find_program(KALVEN_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  set(KALVEN_UNIFONT_GEN ${CMAKE_BINARY_DIR}/host/kalven-unifont-gen)
  add_custom_command(
    OUTPUT ${KALVEN_UNIFONT_GEN}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${KALVEN_HOST_CXX} -std=c++20 -O1 ${KALVEN_WARNINGS} -I${CMAKE_SOURCE_DIR}
            ${KALVEN_UNIFONT_GEN_SOURCES} -o ${KALVEN_UNIFONT_GEN}
    DEPENDS ${KALVEN_UNIFONT_GEN_SOURCES} ${CMAKE_SOURCE_DIR}/platform/cp437.h
    COMMENT "Building the glyph table generator for the build machine"
    VERBATIM)
else()
  add_executable(kalven-unifont-gen ${KALVEN_UNIFONT_GEN_SOURCES})
  target_include_directories(kalven-unifont-gen PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(kalven-unifont-gen PRIVATE ${KALVEN_WARNINGS})
  set(KALVEN_UNIFONT_GEN kalven-unifont-gen)
endif()

set(KALVEN_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font_cp437.cpp)
add_custom_command(
  OUTPUT ${KALVEN_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${KALVEN_UNIFONT_GEN} ${KALVEN_UNIFONT_HEX} ${KALVEN_FONT_SOURCE}
  DEPENDS ${KALVEN_UNIFONT_GEN} ${KALVEN_UNIFONT_HEX}
  COMMENT "Making the text screen's glyphs from ${KALVEN_UNIFONT_HEX}"
  VERBATIM)
