# Helpers shared by the hosts that scale the picture.
target_link_libraries(nus_tests_shared PRIVATE nus_picture_fit)
