# Glyph tables are generated at build time from the PSF console fonts; the
# generated source lives in the build tree only.
# A cross build (the browser's) cannot run a converter it compiles itself, so
# it takes the one from a native build of this tree.
nus_build_tool(NUS_FONT_CONVERTER nus-psf-to-table NUS_PSF_TO_TABLE "A cross build"
               "scripts/build-web.sh makes one")

set(NUS_FONT8 "${NUS_FONT_DIR}/Uni2-VGA8.psf.gz")
set(NUS_FONT16 "${NUS_FONT_DIR}/Uni2-VGA16.psf.gz")
foreach(f IN ITEMS "${NUS_FONT8}" "${NUS_FONT16}")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "Font ${f} not found: install Debian's console-setup-linux "
                        "or set NUS_FONT_DIR to a folder with the Uni2-VGA PSF fonts")
  endif()
endforeach()
nus_found_file(font "${NUS_FONT8}")
set(NUS_FONT_SOURCE "${CMAKE_BINARY_DIR}/generated/font_data.cpp")
add_custom_command(
  OUTPUT "${NUS_FONT_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND ${NUS_FONT_CONVERTER} "${NUS_FONT8}" "${NUS_FONT16}" "${NUS_FONT_SOURCE}"
  DEPENDS ${NUS_FONT_CONVERTER} "${NUS_FONT8}" "${NUS_FONT16}"
  COMMENT "Converting the VGA console fonts into glyph tables")
