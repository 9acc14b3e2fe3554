# The helpers the hosts share: the PC keyboard's rules, the one-key wait,
# and the picture's place and scaling.
target_link_libraries(nus_tests_platform_shared PRIVATE nus_platform_shared nus_picture_fit)
