# Soak runs: the restart soak is a GoogleTest program (nus_tests_soak); these
# two drive the built programs from outside, as a user's shell would.
add_test(NAME soak.presentation_full_course
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/presentation_course.sh $<TARGET_FILE:nusteligon-replay>)
set_tests_properties(soak.presentation_full_course PROPERTIES TIMEOUT 600)
# Needs the terminal host: with no desktop session and no terminal host the
# program can only end with its fatal report.
if(TARGET nus_terminal_host)
  add_test(NAME soak.redirected_stdin
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/stdin_runs.sh $<TARGET_FILE:nusteligon>
                   ${CMAKE_CURRENT_LIST_DIR}/random_keys.bin)
  set_tests_properties(soak.redirected_stdin PROPERTIES TIMEOUT 600)
endif()
