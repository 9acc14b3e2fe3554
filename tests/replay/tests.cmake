# The replay tool's cases that take a screenshot need its PNG captures.
if(NUS_WITH_PNG)
  target_compile_definitions(nus_tests_replay PRIVATE NUS_TESTS_PNG=1)
endif()
