# The window host's own tests: key translation and view geometry (GoogleTest),
# and the real window under a virtual X server compared with the replay.
if(TARGET nus_sdl_host)
  target_link_libraries(nus_tests_platform_sdl PRIVATE nus_sdl_host)
  # Reads the window's screenshots against the replay's picture (fit_check.sh).
  add_executable(nus-fit-cells ${CMAKE_CURRENT_LIST_DIR}/fit_cells.cpp)
  target_link_libraries(nus-fit-cells PRIVATE nus_core nus_warnings)
  add_test(NAME sdl.window_matches_replay
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_check.sh
                   $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                   $<TARGET_FILE:nus-fit-cells> ${CMAKE_CURRENT_BINARY_DIR}/sdl/window)
  add_test(NAME sdl.desktop_menu_start
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/desktop_check.sh
                   $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                   $<TARGET_FILE:nus-make-icon> ${CMAKE_CURRENT_BINARY_DIR}/sdl/desktop)
  add_test(NAME sdl.x_server_dies
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/x_server_dies_check.sh
                   $<TARGET_FILE:nusteligon> ${CMAKE_CURRENT_BINARY_DIR}/sdl/x_server_dies)
  add_test(NAME sdl.stuck_services
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/stuck_services_check.sh
                   $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                   ${CMAKE_CURRENT_BINARY_DIR}/sdl/stuck_services)
  add_test(NAME sdl.colour_depths
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/colour_depth_check.sh
                   $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                   ${CMAKE_CURRENT_BINARY_DIR}/sdl/colour_depths)
  add_test(NAME sdl.window_events
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_events_check.sh
                   $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                   ${CMAKE_CURRENT_BINARY_DIR}/sdl/window_events)
  add_test(NAME sdl.sound_search_quiet
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sound_quiet_check.sh
                   $<TARGET_FILE:nusteligon> ${CMAKE_CURRENT_BINARY_DIR}/sdl/sound_quiet)
  set(nus_sdl_end_to_end sdl.sound_search_quiet sdl.window_events sdl.window_matches_replay sdl.desktop_menu_start sdl.x_server_dies
      sdl.stuck_services sdl.colour_depths)
  foreach(mode bare openbox)
    add_test(NAME sdl.fullscreen_${mode}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/fullscreen_check.sh
                     $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                     ${CMAKE_CURRENT_BINARY_DIR}/sdl/fullscreen_${mode} ${mode})
    list(APPEND nus_sdl_end_to_end sdl.fullscreen_${mode})
  endforeach()
  foreach(mode bare openbox)
    add_test(NAME sdl.picture_fit_${mode}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/fit_check.sh
                     $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>
                     $<TARGET_FILE:nus-fit-cells> ${CMAKE_CURRENT_BINARY_DIR}/sdl/fit_${mode} ${mode})
    list(APPEND nus_sdl_end_to_end sdl.picture_fit_${mode})
  endforeach()
  # 77: the virtual X server, the window manager or the X tools are missing.
  set_tests_properties(${nus_sdl_end_to_end} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 90)
else()
  target_compile_definitions(nus_tests_platform_sdl PRIVATE NUS_NO_SDL=1)
endif()
