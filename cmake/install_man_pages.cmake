# Run by `cmake --install`: the man pages name the copyright file where this
# install puts it, known only when the install runs (`cmake --install
# --prefix` may choose another prefix than the build's, and the Debian
# package's is /usr), compressed as Debian installs them (gzip -n: no name
# or time stamp inside, so installs repeat) and installed.
#   needs: NUS_MAN_PAGES (the pages' templates), NUS_MAN_OUT (a folder for
#   the pages made), NUS_DOCDIR, NUS_MANDIR (each relative to the prefix or
#   absolute), PROJECT_VERSION and NUS_RELEASE_DATE for the pages' heading,
#   NUS_SOURCE_DIR
include("${NUS_SOURCE_DIR}/cmake/man_page_path.cmake")
nus_full_install_dir(nus_docdir "${CMAKE_INSTALL_PREFIX}" "${NUS_DOCDIR}")
nus_full_install_dir(nus_mandir "${CMAKE_INSTALL_PREFIX}" "${NUS_MANDIR}")
nus_man_page_path(NUS_COPYRIGHT_FILE "${nus_docdir}/copyright")
foreach(template IN LISTS NUS_MAN_PAGES)
  get_filename_component(page "${template}" NAME_WLE)
  configure_file("${template}" "${NUS_MAN_OUT}/${page}" @ONLY)
  execute_process(COMMAND gzip -9nc "${NUS_MAN_OUT}/${page}" OUTPUT_FILE "${NUS_MAN_OUT}/${page}.gz"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${NUS_MAN_OUT}/${page}: ${status}")
  endif()
  file(INSTALL DESTINATION "${nus_mandir}/man1" TYPE FILE FILES "${NUS_MAN_OUT}/${page}.gz")
endforeach()
