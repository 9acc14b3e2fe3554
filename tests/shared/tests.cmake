# The helpers the hosts share.
target_link_libraries(nus_tests_shared PRIVATE nus_common)
