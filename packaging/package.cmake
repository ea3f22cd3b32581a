# The Debian package (-DZESTAWNICA_PACKAGE=ON, made by scripts/package):
# the two programs, a desktop entry with its icon and the MIME types of
# the input files, the manuals of both,
# and the copyright and changelog Debian asks for; the dependencies are
# found by dpkg-shlibdeps.
include(GNUInstallDirs)
find_program(GZIP gzip REQUIRED)

set(package_source ${CMAKE_SOURCE_DIR}/packaging)
set(package_build ${CMAKE_BINARY_DIR}/packaging)
# Menus that cannot scale the SVG take the PNG.
add_custom_command(OUTPUT ${package_build}/zestawnica.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_build}
  COMMAND ${RSVG_CONVERT} -w 48 -h 48 -o ${package_build}/zestawnica.png ${package_source}/zestawnica.svg
  DEPENDS ${package_source}/zestawnica.svg)
# gzip -n: the same bytes on every build.
add_custom_command(OUTPUT ${package_build}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_build}
  COMMAND ${GZIP} -9nc ${package_source}/changelog > ${package_build}/changelog.gz
  DEPENDS ${package_source}/changelog)
add_custom_command(OUTPUT ${package_build}/zestawnica.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_build}
  COMMAND ${GZIP} -9nc ${package_source}/zestawnica.1 > ${package_build}/zestawnica.1.gz
  DEPENDS ${package_source}/zestawnica.1)
add_custom_command(OUTPUT ${package_build}/zestawnica-cli.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_build}
  COMMAND ${GZIP} -9nc ${package_source}/zestawnica-cli.1 > ${package_build}/zestawnica-cli.1.gz
  DEPENDS ${package_source}/zestawnica-cli.1)
add_custom_target(package_files ALL
  DEPENDS ${package_build}/zestawnica.png ${package_build}/changelog.gz ${package_build}/zestawnica.1.gz
          ${package_build}/zestawnica-cli.1.gz)

install(TARGETS zestawnica zestawnica-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${package_source}/zestawnica.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The MIME types of the two input files; shared-mime-info's trigger
# rebuilds its database.
install(FILES ${package_source}/zestawnica-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME zestawnica.xml)
install(FILES ${package_source}/zestawnica.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${package_build}/zestawnica.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${package_build}/zestawnica.1.gz ${package_build}/zestawnica-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_source}/copyright ${package_build}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zestawnica)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zestawnica)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_CONTACT "Zestawnica <zestawnica@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "statistics of boundary point codes by district")
set(CPACK_PACKAGE_DESCRIPTION "Zestawnica reads a land register's parcels file and points file,
counts for each chosen attribute how many boundary point records carry
each code in each district, and writes the counts as text tables.
It has a window for desktop use and a command-line tool for batch work.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# "Otwórz raport" opens the report through the desktop's launcher.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
