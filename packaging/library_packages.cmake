# The library's own Debian packages beside plaindoc, each from the install rules of
# its component: libplaindoc1 (the shared library), libplaindoc-dev (header, CMake
# package, pkg-config file, the library's link name) and python3-plaindoc (the
# Python module). Everything installed without a component stays in plaindoc.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME plaindoc)
set(CPACK_COMPONENTS_ALL Unspecified library development)
set(library_package libplaindoc${PROJECT_VERSION_MAJOR})
set(same_version "(= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${library_package})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# The shlibs entry that programs linking the library depend on, and the ldconfig
# trigger; CPack makes neither for one component alone.
set(library_control ${CMAKE_CURRENT_BINARY_DIR}/library_packages/control)
file(WRITE ${library_control}/shlibs
  "libplaindoc ${PROJECT_VERSION_MAJOR} ${library_package} (>= ${PROJECT_VERSION})\n")
configure_file(library/triggers ${library_control}/triggers COPYONLY)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${library_control}/shlibs ${library_control}/triggers)
# The symbols file, which lets programs depend on the oldest version that has what
# they use. It is checked against the library as built: a symbol added or gone
# fails the build until library/symbols says so (with the version that added it).
find_program(DPKG_GENSYMBOLS dpkg-gensymbols)
if(DPKG_GENSYMBOLS)
  set(library_symbols ${library_control}/symbols)
  add_custom_command(
    OUTPUT ${library_symbols}
    COMMAND ${DPKG_GENSYMBOLS} -p${library_package} -v${PROJECT_VERSION}
            -e$<TARGET_FILE:plaindoc_library> -I${CMAKE_CURRENT_SOURCE_DIR}/library/symbols
            -O${library_symbols} -c4
    DEPENDS plaindoc_library library/symbols
    COMMENT "Checking the library's symbols against library/symbols")
  add_custom_target(plaindoc_library_symbols ALL DEPENDS ${library_symbols})
  list(APPEND CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${library_symbols})
endif()
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_STRICT_PERMISSION ON)
install(FILES library/libplaindoc.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${library_package}
  COMPONENT library)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "library converting HTML documents into plain text
libplaindoc converts HTML documents held in memory into plain text lines of a
fixed maximum length, in the 8-bit mode or the UTF-8 text mode, with the same
engine as the Plaindoc programs. It keeps no global state: separate
converters run in parallel threads.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libplaindoc-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${library_package} ${same_version}")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "library converting HTML documents into plain text - development files
libplaindoc converts HTML documents held in memory into plain text lines of a
fixed maximum length, with the same engine as the Plaindoc programs.
.
This package holds the headers plaindoc/plaindoc.h, plaindoc/limits.h and
plaindoc/text_mode.h, the CMake package (find_package(Plaindoc)) and the
pkg-config file (plaindoc).")

if(TARGET plaindoc_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-plaindoc)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module holds the engine itself, as plaindoc-convert does, so that one engine
  # is in the process; it links utf8proc for the engine and the folder walk.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS OFF)
  # The module is built for one Python version, named in its file name.
  string(REPLACE "." ";" python_version ${PLAINDOC_PYTHON_VERSION})
  list(GET python_version 0 python_major)
  list(GET python_version 1 python_minor)
  math(EXPR python_next "${python_minor} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "\
python3 (>= ${python_major}.${python_minor}), python3 (<< ${python_major}.${python_next}), \
libc6, libgcc-s1, libstdc++6, libutf8proc2")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS python3-distributed)
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Python module converting HTML documents into plain text
The module plaindoc converts HTML documents into plain text lines of a fixed
maximum length with the engine of the Plaindoc programs: convert() for bytes
or text in memory and convert_file() for a file, with the interpreter lock
released so that threads convert in parallel.
.
python3 -m plaindoc.dask converts whole folders on a Dask cluster; it needs
python3-distributed.")
endif()

# Each package carries the licence and the changelog in its own doc folder.
find_program(GZIP gzip REQUIRED)
set(library_changelog ${CMAKE_CURRENT_BINARY_DIR}/library_packages/changelog.gz)
add_custom_command(
  OUTPUT ${library_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/library_packages
  COMMAND ${GZIP} -9 --no-name --stdout ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog > ${library_changelog}
  DEPENDS debian/changelog
  COMMENT "Compressing the changelog for the library's packages")
add_custom_target(plaindoc_library_changelog ALL DEPENDS ${library_changelog})
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  if(NOT component STREQUAL "Unspecified")
    string(TOUPPER ${component} upper)
    install(FILES debian/copyright ${library_changelog}
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
      COMPONENT ${component})
  endif()
endforeach()
