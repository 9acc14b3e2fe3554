# The window host's own tests: key translation, view geometry, the beep's
# samples and the look at the session bus (GoogleTest), and the real window
# under a virtual X server compared with the replay.
if(TARGET nus_sdl_host)
  target_link_libraries(nus_tests_platform_sdl PRIVATE nus_sdl_host)
  if(NUS_WITH_WAYLAND)
    # A library named as the Vulkan loader, for the stand-in loader's test
    # (sdl_wayland_test.cpp); never linked, only loaded by the test.
    add_library(nus-fake-vulkan SHARED ${CMAKE_CURRENT_LIST_DIR}/fake_vulkan_loader.cpp)
    target_link_libraries(nus-fake-vulkan PRIVATE nus_warnings)
    set_target_properties(nus-fake-vulkan PROPERTIES OUTPUT_NAME vulkan SOVERSION 1
                          LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fake_vulkan)
    add_dependencies(nus_tests_platform_sdl nus-fake-vulkan)
    target_compile_definitions(nus_tests_platform_sdl PRIVATE
                               NUS_FAKE_VULKAN="$<TARGET_SONAME_FILE:nus-fake-vulkan>")
    target_link_libraries(nus_tests_platform_sdl PRIVATE ${CMAKE_DL_LIBS})
  endif()
  # Reads the window's screenshots against the replay's picture (fit_check.sh).
  add_executable(nus-fit-cells ${CMAKE_CURRENT_LIST_DIR}/fit_cells.cpp)
  target_link_libraries(nus-fit-cells PRIVATE nus_core nus_warnings)
  # nus_x_check(NAME SCRIPT ARG...): an end-to-end check under a virtual X
  # server, test sdl.NAME; 77 from it is a skip (the virtual X server, the
  # window manager or the X tools are missing).
  function(nus_x_check name script)
    add_test(NAME sdl.${name} COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script} ${ARGN})
    set_tests_properties(sdl.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 90)
  endfunction()
  set(sdl_program $<TARGET_FILE:nusteligon>)
  set(sdl_replay $<TARGET_FILE:nusteligon-replay>)
  set(sdl_cells $<TARGET_FILE:nus-fit-cells>)
  set(sdl_out ${CMAKE_CURRENT_BINARY_DIR}/sdl)
  nus_x_check(window_matches_replay window_check.sh
              ${sdl_program} ${sdl_replay} ${sdl_cells} ${sdl_out}/window)
  nus_x_check(desktop_menu_start desktop_check.sh
              ${sdl_program} ${sdl_replay} $<TARGET_FILE:nus-make-icon> ${sdl_out}/desktop)
  nus_x_check(x_server_dies x_server_dies_check.sh ${sdl_program} ${sdl_out}/x_server_dies)
  nus_x_check(stuck_services stuck_services_check.sh
              ${sdl_program} ${sdl_replay} ${sdl_out}/stuck_services)
  nus_x_check(colour_depths colour_depth_check.sh
              ${sdl_program} ${sdl_replay} ${sdl_out}/colour_depths)
  nus_x_check(window_events window_events_check.sh
              ${sdl_program} ${sdl_replay} ${sdl_out}/window_events)
  nus_x_check(kiosk_mode_change kiosk_mode_change_check.sh
              ${sdl_program} ${sdl_replay} ${sdl_out}/kiosk_mode_change)
  nus_x_check(wayland wayland_check.sh ${sdl_program} ${sdl_replay} ${sdl_out}/wayland)
  nus_x_check(wayland_no_seat wayland_no_seat_check.sh ${sdl_program} ${sdl_out}/wayland_no_seat)
  # SDL's Wayland path keeps what it and the libraries it loads (libdecor;
  # Mesa too where SDL's window surface is used, unloaded again by the end,
  # so LeakSanitizer cannot even name them) allocated at start-up until the
  # process ends. The program's own leaks
  # are looked for by every check on X.
  if(NUS_SANITIZE)
    set_property(TEST sdl.wayland APPEND PROPERTY ENVIRONMENT
                 "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  nus_x_check(sound_search_quiet sound_quiet_check.sh ${sdl_program} ${sdl_out}/sound_quiet)
  nus_x_check(terminal_after_window terminal_after_window_check.sh
              ${sdl_program} ${sdl_out}/terminal_after_window)
  foreach(mode bare openbox)
    nus_x_check(fullscreen_${mode} fullscreen_check.sh
                ${sdl_program} ${sdl_replay} ${sdl_out}/fullscreen_${mode} ${mode})
  endforeach()
  foreach(mode bare openbox depth30 kiosk)
    nus_x_check(named_x_screen_${mode} x_screen_check.sh
                ${sdl_program} ${sdl_replay} ${sdl_out}/x_screen_${mode} ${mode})
  endforeach()
  foreach(mode bare openbox)
    nus_x_check(picture_fit_${mode} fit_check.sh
                ${sdl_program} ${sdl_replay} ${sdl_cells} ${sdl_out}/fit_${mode} ${mode})
  endforeach()
else()
  target_compile_definitions(nus_tests_platform_sdl PRIVATE NUS_NO_SDL=1)
endif()
