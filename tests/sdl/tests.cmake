# The window host's own tests: key translation and view geometry (GoogleTest),
# and the real window under a virtual X server compared with the replay.
if(TARGET nus_sdl_host)
  target_link_libraries(nus_tests_sdl PRIVATE nus_sdl_host)
  # Reads the window's screenshots against the replay's picture (fit_check.sh).
  add_executable(nus-fit-cells ${CMAKE_CURRENT_SOURCE_DIR}/sdl/fit_cells.cpp)
  target_link_libraries(nus-fit-cells PRIVATE nus_core)
  target_compile_options(nus-fit-cells PRIVATE ${NUS_WARNINGS})
  add_test(NAME sdl.window_matches_replay
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sdl/window_check.sh
                   $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                   $<TARGET_FILE:nus-fit-cells> ${CMAKE_CURRENT_BINARY_DIR}/sdl/window)
  add_test(NAME sdl.desktop_menu_start
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sdl/desktop_check.sh
                   $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                   $<TARGET_FILE:nus-make-icon> ${CMAKE_CURRENT_BINARY_DIR}/sdl/desktop)
  set(nus_sdl_end_to_end sdl.window_matches_replay sdl.desktop_menu_start)
  foreach(mode bare openbox)
    add_test(NAME sdl.fullscreen_${mode}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sdl/fullscreen_check.sh
                     $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                     ${CMAKE_CURRENT_BINARY_DIR}/sdl/fullscreen_${mode} ${mode})
    list(APPEND nus_sdl_end_to_end sdl.fullscreen_${mode})
  endforeach()
  foreach(mode bare openbox)
    add_test(NAME sdl.picture_fit_${mode}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sdl/fit_check.sh
                     $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                     $<TARGET_FILE:nus-fit-cells> ${CMAKE_CURRENT_BINARY_DIR}/sdl/fit_${mode} ${mode})
    list(APPEND nus_sdl_end_to_end sdl.picture_fit_${mode})
  endforeach()
  # 77: the virtual X server, the window manager or the X tools are missing.
  set_tests_properties(${nus_sdl_end_to_end} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 90)
else()
  target_compile_definitions(nus_tests_sdl PRIVATE NUS_NO_SDL=1)
endif()
