# The PC keyboard's rules.
target_link_libraries(nus_tests_platform_shared_pc PRIVATE nus_pc_keyboard)
