# plaindoc-convert(1): made by help2man from the program's own --help and
# --version, so the two always say the same; docs/plaindoc-convert.h2m adds the
# sections that --help lacks. Compressed as Debian installs manual pages.
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

set(man_include ${PROJECT_SOURCE_DIR}/docs/plaindoc-convert.h2m)
set(man_page ${CMAKE_CURRENT_BINARY_DIR}/plaindoc-convert.1)
add_custom_command(
  OUTPUT ${man_page}.gz
  COMMAND ${HELP2MAN} --no-info
          --name "convert HTML documents into plain text files"
          --include ${man_include} --output ${man_page} $<TARGET_FILE:plaindoc-convert>
  COMMAND ${GZIP} -9 --no-name --force ${man_page}
  DEPENDS plaindoc-convert ${man_include}
  COMMENT "Making the manual page of plaindoc-convert"
  VERBATIM)
add_custom_target(plaindoc_man_page ALL DEPENDS ${man_page}.gz)

install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# plaindoc(1), the window's page, is written by hand in docs/plaindoc.1.in.
if(TARGET plaindoc)
  set(window_page ${CMAKE_CURRENT_BINARY_DIR}/plaindoc.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/plaindoc.1.in ${window_page} @ONLY)
  add_custom_command(
    OUTPUT ${window_page}.gz
    COMMAND ${GZIP} -9 --no-name --keep --force ${window_page}
    DEPENDS ${window_page}
    COMMENT "Compressing the manual page of plaindoc"
    VERBATIM)
  add_custom_target(plaindoc_window_man_page ALL DEPENDS ${window_page}.gz)
  install(FILES ${window_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
