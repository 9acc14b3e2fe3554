# The Debian package, made by CPack from the install rules: `cpack -G DEB`
# in the build tree. Its dependencies are worked out by dpkg-shlibdeps from
# the libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nusteligon)
set(CPACK_PACKAGE_VENDOR "The NUSTELIGON developers")
set(CPACK_PACKAGE_CONTACT "The NUSTELIGON developers <developers@nusteligon.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "till assistant for the lira-to-euro changeover")
# Lines of the long description stay under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "The shopkeeper types the price, the cash received and the change given,"
       "each in euro or in lire; the program converts at exactly 1936.27 lire"
       "per euro and shows the balance, the change due and the totals. It opens"
       "with an animated presentation; all its texts are in Italian. It runs in"
       "a desktop window or in a terminal of at least 80 by 60 cells. The replay"
       "tool runs the program on a script of keys and writes screenshots and"
       "text views.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://nusteligon.example/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# On Wayland the window's title bar is drawn by libdecor's plugin, which SDL
# only recommends (as in debian/control).
set(CPACK_DEBIAN_PACKAGE_DEPENDS libdecor-0-plugin-1-cairo)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# A version of the package without a Debian revision: the sources are
# packaged here, not by a distribution.
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})

include(CPack)
