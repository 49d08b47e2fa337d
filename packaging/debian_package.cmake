# The Debian package, made by `cpack -G DEB` in the build folder from what
# `cmake --install` installs under /usr. Its dependencies are worked out by
# dpkg-shlibdeps from the shared libraries that the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plaindoc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Plaindoc developers")
set(CPACK_PACKAGE_CONTACT "The Plaindoc developers <developers@plaindoc.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://plaindoc.example.org/")
# The first line is the package's summary. Each of the library's packages has its
# own (library_packages.cmake), so no common CPACK_PACKAGE_DESCRIPTION_SUMMARY is
# set: CPack would put it above every one of them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "HTML to plain text converter, in a window and on the command line
Plaindoc converts HTML documents into plain 8-bit text files
with a fixed maximum line length. Headings, titles, lists, emphasis, rules,
preformatted blocks, links and character references come out in plain-text
forms, and every line ends with CR LF.
.
The package holds the window program plaindoc and the command-line converter
plaindoc-convert, with the user guide PLAINDOC.TXT.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Lintian's findings that are no fault, each with its reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/plaindoc.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME plaindoc)

include(CPack)
