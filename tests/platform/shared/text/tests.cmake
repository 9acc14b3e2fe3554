# The texts shown to users: escaped bytes and system errors in Italian.
target_link_libraries(nus_tests_platform_shared_text PRIVATE nus_user_text)
