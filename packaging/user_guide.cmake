# PLAINDOC.TXT, the user guide: docs/plaindoc.html converted by the plaindoc-convert
# of this build at a line length of 79, so the guide is Plaindoc's own output.
set(guide_source ${PROJECT_SOURCE_DIR}/docs/plaindoc.html)
set(guide_dir ${CMAKE_CURRENT_BINARY_DIR}/guide)
set(PLAINDOC_GUIDE ${guide_dir}/PLAINDOC.TXT)

# The converter names its output after its input: PLAINDOC.html gives PLAINDOC.TXT.
add_custom_command(
  OUTPUT ${PLAINDOC_GUIDE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${guide_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${guide_source} ${guide_dir}/PLAINDOC.html
  COMMAND plaindoc-convert --line-length 79 --type TXT ${guide_dir}/PLAINDOC.html
  DEPENDS plaindoc-convert ${guide_source}
  COMMENT "Converting the user guide into PLAINDOC.TXT"
  VERBATIM)
add_custom_target(plaindoc_guide ALL DEPENDS ${PLAINDOC_GUIDE})

# The guide's picture of the window after a conversion, made by docs/screenshot.sh.
install(FILES ${PLAINDOC_GUIDE} ${PROJECT_SOURCE_DIR}/docs/plaindoc-window.png
        DESTINATION ${PLAINDOC_DOC_DIR})
