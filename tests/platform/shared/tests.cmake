# The helpers the hosts share: the PC keyboard's rules, the one-key wait.
target_link_libraries(nus_tests_platform_shared PRIVATE nus_platform_shared)
