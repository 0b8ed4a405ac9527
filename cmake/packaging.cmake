# Installing and packaging the three programs.
#
# `cmake --install build [--prefix P]` (DESTDIR for a staged install) puts the
# programs in bin/, their manual pages in share/man/man1/ and the README in
# share/doc/stamps/, all relative to the prefix. `cpack -G DEB` in the build
# folder makes stamps_VERSION_ARCH.deb from the same rules, its dependencies
# computed from the binaries by dpkg-shlibdeps (dpkg-dev).
include(GNUInstallDirs)

# Installing and packaging take the programs as built (by scripts/run.sh or
# a build of those targets) rather than building every test and benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS stamps stamps-utility stamps-ndx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The manual pages carry the project's version; they are made when the
# build folder is configured, so an install needs nothing built but the programs.
foreach(page stamps stamps-utility stamps-ndx)
  configure_file(man/${page}.1.in man/${page}.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stamps)
set(CPACK_PACKAGE_CONTACT "Stamps maintainers <stamps@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen catalogue manager for stamp collectors")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A keyboard-driven catalogue for stamp collectors on any terminal of at least\n"
       "80 x 25: entries with catalogue number, country, denomination, year,\n"
       "description, value and a memo; searches, printed and file reports. With a\n"
       "utilities program (indexes, check and repair, CSV export and import) and\n"
       "an index file tool.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
