# The layering check over every folder of the tree, and its rules on small
# trees of their own.
add_test(NAME tools.include_arrows
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/include_arrows_check.sh
                 ${CMAKE_CURRENT_BINARY_DIR}/include_arrows)

# Every shell script of the tree, through shellcheck (77: not installed).
add_test(NAME tools.shellcheck COMMAND sh ${PROJECT_SOURCE_DIR}/tools/check-scripts.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(tools.shellcheck PROPERTIES SKIP_RETURN_CODE 77)

# The commit message form: the check's rules and its use as git's hook.
add_test(NAME tools.commit_messages
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/commit_messages_check.sh
                 ${CMAKE_CURRENT_BINARY_DIR}/commit_messages)
