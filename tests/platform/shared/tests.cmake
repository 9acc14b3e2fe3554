# The presenter every host shows its frames through.
target_link_libraries(nus_tests_platform_shared PRIVATE nus_presenter)
