# The terminal host's own tests: cell drawing and key translation, and the
# real program inside tmux. Without ncursesw there is no terminal host, and
# the test program only says so.
if(TARGET nus_terminal_host)
  target_link_libraries(nus_tests_platform_terminal PRIVATE nus_terminal_host PkgConfig::NUS_NCURSESW)
else()
  target_compile_definitions(nus_tests_platform_terminal PRIVATE NUS_NO_TERMINAL=1)
endif()

# A slow line between tmux and the program, at a fixed rate (slow_link.cpp).
add_executable(nus-slow-link ${CMAKE_CURRENT_LIST_DIR}/slow_link.cpp)
target_link_libraries(nus-slow-link PRIVATE nus_warnings util)
target_compile_definitions(nus_tests_platform_terminal PRIVATE
    NUS_SLOW_LINK="$<TARGET_FILE:nus-slow-link>")
