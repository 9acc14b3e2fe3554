# The Debian source package: its Build-Depends against what its configure
# finds (and that check against a seeded fault), and its autopkgtest suite
# on the build tree's programs; a missing library that stops the configure, and
# the version written in debian/changelog alone. 77: debhelper or dpkg-dev is
# missing.
add_test(NAME debian.build_depends
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/build_depends_check.sh ${PROJECT_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/debian/build_depends)
add_test(NAME debian.build_depends_seeded
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/build_depends_seeded.sh ${PROJECT_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/debian/build_depends_seeded)
add_test(NAME debian.autopkgtest
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/autopkgtest_check.sh ${PROJECT_SOURCE_DIR}
                 ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/debian/autopkgtest)
set_tests_properties(debian.build_depends debian.build_depends_seeded debian.autopkgtest
                     PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
add_test(NAME debian.missing_library_stops_configure
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/missing_library_check.sh ${PROJECT_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/debian/missing_library)
set_tests_properties(debian.missing_library_stops_configure PROPERTIES TIMEOUT 300)
add_test(NAME debian.version_one_source
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/version_check.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
