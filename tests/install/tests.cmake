# The install tree and the Debian package, each checked by its validators.
# Both read the build tree only, so they can run beside the other tests;
# they need the programs and the generated files built first.
add_test(NAME install.tree COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${PROJECT_BINARY_DIR})
add_test(NAME install.debian_package
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_package.sh ${PROJECT_BINARY_DIR})
set_tests_properties(install.tree install.debian_package PROPERTIES
                     SKIP_RETURN_CODE 77 TIMEOUT 600)
