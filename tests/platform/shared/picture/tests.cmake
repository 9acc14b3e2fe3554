# The picture's place and scaling in an area of any size.
target_link_libraries(nus_tests_platform_shared_picture PRIVATE nus_picture_fit)
