# The process and terminal helpers: the ending signals, the one-key wait,
# redirected standard input.
target_link_libraries(nus_tests_platform_shared_system PRIVATE nus_platform_shared)
