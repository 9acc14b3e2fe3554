# What `cmake --install` puts under the prefix: the two programs, the desktop
# entry (naming the installed program by its path) and its icons, the
# AppStream metainfo, the man pages (naming the installed copyright file by
# its path), the licence and the Debian copyright and changelog. Icons are
# made in the build tree at build time, the compressed man pages at install
# time; nothing binary is kept in the sources.
include(GNUInstallDirs)
include(${PROJECT_SOURCE_DIR}/cmake/man_page_path.cmake)

set(NUS_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(NUS_DIST_BUILD_DIR ${PROJECT_BINARY_DIR}/dist)
# The AppStream ID, reverse-DNS of the project's domain and the program's
# name, in lower case; the desktop entry is named after it, as AppStream
# and the desktops that match windows to entries by their file want.
set(NUS_APP_ID example.nusteligon.nusteligon)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The icon is drawn by the program's own code, so the drawer has to run on
# the build machine: a cross build takes it from a native build of this tree
# (debian/rules makes one), as it takes the font converter.
nus_build_tool(nus_icon_drawer nus-make-icon NUS_MAKE_ICON
               "A cross build with the install rules" "or NUS_WITH_PNG=OFF")

# The icon in every size of the hicolor theme that desktops look up.
set(NUS_ICON_SIZES 16 22 24 32 48 64 128 256)
set(nus_icon_args)
set(nus_icon_files)
foreach(size IN LISTS NUS_ICON_SIZES)
  set(file ${NUS_DIST_BUILD_DIR}/icons/${size}x${size}/nusteligon.png)
  list(APPEND nus_icon_args ${size} ${file})
  list(APPEND nus_icon_files ${file})
endforeach()
set(nus_icon_dirs)
foreach(size IN LISTS NUS_ICON_SIZES)
  list(APPEND nus_icon_dirs ${NUS_DIST_BUILD_DIR}/icons/${size}x${size})
endforeach()
add_custom_command(
  OUTPUT ${nus_icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${nus_icon_dirs}
  COMMAND ${nus_icon_drawer} ${nus_icon_args}
  DEPENDS ${nus_icon_drawer}
  COMMENT "Drawing the program's icon in ${NUS_ICON_SIZES} pixels"
  VERBATIM)

# Texts that carry the version (NUS_RELEASE_DATE, like the version, from
# debian/changelog: version.cmake). The man pages in the build tree name
# the copyright file under the configured prefix; the install writes them
# again for the prefix it installs to (install_man_pages.cmake).
configure_file(${NUS_DIST_DIR}/nusteligon.metainfo.xml.in
               ${NUS_DIST_BUILD_DIR}/${NUS_APP_ID}.metainfo.xml @ONLY)
set(nus_man_pages ${NUS_DIST_DIR}/nusteligon.1.in ${NUS_DIST_DIR}/nusteligon-replay.1.in)
nus_man_page_path(NUS_COPYRIGHT_FILE "${CMAKE_INSTALL_FULL_DOCDIR}/copyright")
foreach(template IN LISTS nus_man_pages)
  get_filename_component(page ${template} NAME_WLE)
  configure_file(${template} ${NUS_DIST_BUILD_DIR}/man/${page} @ONLY)
endforeach()
add_custom_command(
  OUTPUT ${NUS_DIST_BUILD_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/debian/changelog ${NUS_DIST_BUILD_DIR}/changelog
  COMMAND gzip -9nf ${NUS_DIST_BUILD_DIR}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(nus_dist_files ALL DEPENDS ${nus_icon_files} ${NUS_DIST_BUILD_DIR}/changelog.gz)

# The folders written into, so that the uninstall target knows which of
# them an install made (see install_folders_made.cmake).
set(NUS_FOLDERS_MADE ${PROJECT_BINARY_DIR}/install_folders_made.txt)
set(nus_install_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/applications
                        ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_MANDIR}/man1
                        ${CMAKE_INSTALL_DOCDIR})
foreach(size IN LISTS NUS_ICON_SIZES)
  list(APPEND nus_install_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "set(NUS_INSTALL_FOLDERS \"${nus_install_folders}\")
              set(NUS_FOLDERS_MADE \"${NUS_FOLDERS_MADE}\")
              include(\"${PROJECT_SOURCE_DIR}/cmake/install_folders_made.cmake\")")

install(TARGETS nusteligon nusteligon-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry names the program by its installed path, known only
# when the install runs (`cmake --install --prefix` may choose another).
install(CODE "set(NUS_DESKTOP_TEMPLATE \"${NUS_DIST_DIR}/nusteligon.desktop.in\")
              set(NUS_DESKTOP_OUT \"${NUS_DIST_BUILD_DIR}/${NUS_APP_ID}.desktop\")
              set(NUS_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
              set(NUS_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
              include(\"${PROJECT_SOURCE_DIR}/cmake/install_desktop_entry.cmake\")")
foreach(size IN LISTS NUS_ICON_SIZES)
  install(FILES ${NUS_DIST_BUILD_DIR}/icons/${size}x${size}/nusteligon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${NUS_DIST_BUILD_DIR}/${NUS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(CODE "set(NUS_MAN_PAGES \"${nus_man_pages}\")
              set(NUS_MAN_OUT \"${NUS_DIST_BUILD_DIR}/man/installed\")
              set(NUS_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
              set(NUS_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
              set(PROJECT_VERSION \"${PROJECT_VERSION}\")
              set(NUS_RELEASE_DATE \"${NUS_RELEASE_DATE}\")
              set(NUS_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
              include(\"${PROJECT_SOURCE_DIR}/cmake/install_man_pages.cmake\")")
# The copyright file holds the licence's whole text, as Debian keeps it;
# it and the changelog are the Debian source package's own.
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${NUS_DIST_BUILD_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cmake --build BUILD --target uninstall` undoes the last install from this
# build tree (see uninstall.cmake).
add_custom_target(
  uninstall
  COMMAND ${CMAKE_COMMAND} -DNUS_MANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -DNUS_FOLDERS_MADE=${NUS_FOLDERS_MADE} -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what the install put in place"
  VERBATIM)
