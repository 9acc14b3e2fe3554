# The helpers the hosts share: the PC keyboard's rules, the one-key wait,
# the picture's place and scaling, and the presenter every host shows frames through.
target_link_libraries(nus_tests_platform_shared PRIVATE nus_platform_shared nus_presenter)
