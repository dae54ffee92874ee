# Installation (cmake --install) and the Debian package (cpack, scripts/package.sh): the
# programs, the shipped courses, a desktop entry with its icons and AppStream metainfo,
# the manual pages, the copyright and changelog. Every destination is relative to the
# prefix, so the package (prefix /usr) and a local install (/usr/local) lay out alike and
# the game finds its courses at ../share/games/kalven from its own directory.
set(KALVEN_APP_ID org.kalven.Kalven)
# The code's licence and that of the text screen's glyphs (see LICENSE), as SPDX names them.
set(KALVEN_LICENSE "MIT AND OFL-1.1")
set(KALVEN_MAINTAINER "Kalven maintainers <maintainers@users.noreply.c-seed-3820f3e5.example>")
# The icons are top views of this shipped course, drawn by kalven-tool icon.
set(KALVEN_ICON_COURSE ISLANDS)
set(KALVEN_ICON_SIZES 16 24 32 48 64 128 256)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(desktop_src ${CMAKE_SOURCE_DIR}/cmake/desktop)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)

configure_file(${desktop_src}/kalven.desktop.in ${desktop_out}/${KALVEN_APP_ID}.desktop @ONLY)
configure_file(${desktop_src}/kalven.metainfo.xml.in ${desktop_out}/${KALVEN_APP_ID}.metainfo.xml @ONLY)
configure_file(${desktop_src}/copyright.in ${desktop_out}/copyright @ONLY)
configure_file(${desktop_src}/changelog.in ${desktop_out}/changelog @ONLY)
foreach(page kalven kalven-tool)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.6.in ${desktop_out}/${page}.6 @ONLY)
endforeach()

# Manual pages and the changelog go compressed, without a time stamp, as Debian wants.
set(desktop_files "")
foreach(file kalven.6 kalven-tool.6 changelog)
  add_custom_command(OUTPUT ${desktop_out}/${file}.gz
    COMMAND sh -c "gzip -9nc '${desktop_out}/${file}' >'${desktop_out}/${file}.gz'"
    DEPENDS ${desktop_out}/${file} VERBATIM)
  list(APPEND desktop_files ${desktop_out}/${file}.gz)
endforeach()

set(icon_inputs levels OBJECTS COLORS ${KALVEN_ICON_COURSE}.TRN ${KALVEN_ICON_COURSE}.COL ${KALVEN_ICON_COURSE}.OBJ)
list(TRANSFORM icon_inputs PREPEND ${CMAKE_SOURCE_DIR}/data/)
foreach(size ${KALVEN_ICON_SIZES})
  set(icon ${desktop_out}/icons/${size}x${size}/${KALVEN_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons/${size}x${size}
    COMMAND kalven-tool icon ${KALVEN_ICON_COURSE} --size ${size} -o ${icon}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/data
    DEPENDS kalven-tool ${icon_inputs} VERBATIM)
  list(APPEND desktop_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(kalven-desktop ALL DEPENDS ${desktop_files})

if(KALVEN_SDL)
  install(TARGETS kalven RUNTIME DESTINATION ${KALVEN_INSTALL_BINDIR})
endif()
install(TARGETS kalven-tool RUNTIME DESTINATION ${KALVEN_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${KALVEN_INSTALL_DATADIR}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${desktop_out}/${KALVEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_out}/${KALVEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_out}/kalven.6.gz ${desktop_out}/kalven-tool.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${desktop_out}/copyright ${desktop_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${desktop_src}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME kalven)

# The Debian package: scripts/package.sh runs cpack in the build directory.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KALVEN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "glider race over voxel landscapes")
set(CPACK_PACKAGE_DESCRIPTION "One or two players fly gliders through numbered gates over a landscape
grown from each course's seed; touching the ground is a crash, and the
best times of every course go into its hall of fame. A faithful
re-creation of a DOS game, with six courses, a built-in course editor
and kalven-tool, the course designer's tool.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_KALVEN_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/strip_comment.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
