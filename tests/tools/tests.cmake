# The layering check over every folder of the tree, and its rules on small
# trees of their own.
add_test(NAME tools.include_arrows
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/include_arrows_check.sh
                 ${CMAKE_CURRENT_BINARY_DIR}/include_arrows)
