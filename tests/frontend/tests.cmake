# The command line: its parser (a table), and the real program's answers to
# bad options and to hosts that cannot start.
target_link_libraries(nus_tests_frontend PRIVATE nus_options)
target_compile_definitions(nus_tests_frontend PRIVATE NUS_VERSION="${PROJECT_VERSION}")
