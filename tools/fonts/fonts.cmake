# The fonts the programs draw with: content/fonts cut to the characters the game can write
# (tools/fonts/subset_fonts.py), into ${STACKSERVE_CUT_FONTS_DIR}. The build fails when a shipped
# text has a character that no packaged font holds. Debian's Python runs it, with Debian's
# fonttools (scripts/common.sh installs it).
find_program(STACKSERVE_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT STACKSERVE_FONT_PYTHON)
  find_program(STACKSERVE_FONT_PYTHON python3 REQUIRED)
endif()
set(STACKSERVE_CUT_FONTS_DIR ${CMAKE_BINARY_DIR}/fonts)
file(GLOB_RECURSE font_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/scenes/*.json
                                               ${CMAKE_SOURCE_DIR}/content/templates/*.json)
file(GLOB font_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/fonts/*.ttf)
set(cut_fonts)
foreach(f ${font_files})
  get_filename_component(n ${f} NAME)
  list(APPEND cut_fonts ${STACKSERVE_CUT_FONTS_DIR}/${n})
endforeach()
add_custom_command(OUTPUT ${cut_fonts}
  COMMAND ${STACKSERVE_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/fonts/subset_fonts.py ${CMAKE_SOURCE_DIR}/content
          ${STACKSERVE_CUT_FONTS_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/fonts/subset_fonts.py ${CMAKE_SOURCE_DIR}/content/strings.json ${font_texts}
          ${font_files}
  COMMENT "Cutting the fonts to the characters the game writes")
add_custom_target(stackserve_fonts ALL DEPENDS ${cut_fonts})
