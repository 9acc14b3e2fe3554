# The install tree and the Debian package, each checked by its validators.
# They read the build tree only, so they can run beside the other tests;
# they need the programs and the generated files built first.
add_test(NAME install.tree COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${PROJECT_BINARY_DIR})
add_test(NAME install.debian_package
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_package.sh ${PROJECT_BINARY_DIR})
# Both install from the build tree, which writes its install_manifest.txt,
# and the tree's check reads that back to uninstall: never at the same time.
set_tests_properties(install.tree install.debian_package PROPERTIES
                     SKIP_RETURN_CODE 77 TIMEOUT 600 RESOURCE_LOCK nus_install_manifest)
