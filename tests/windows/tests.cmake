# The Windows build (scripts/build-windows.sh, into a folder of this build
# tree, where SDL2's build is kept between runs) and its programs under
# wine: the golden replays and a key storm against this build's replay tool,
# the window on a virtual X server, the console, the PE headers, and a
# second build that must give the same bytes. The
# build is the others' fixture; all of them use the build's one wine
# prefix, one at a time. Skipped (77) when MinGW-w64 or wine are missing.
# The sanitizer build leaves them to the release build.
if(NOT NUS_SANITIZE AND TARGET nus-make-icon)
  set(nus_windows_dir ${PROJECT_BINARY_DIR}/windows)
  set(nus_windows_work ${CMAKE_CURRENT_BINARY_DIR}/windows)
  add_test(NAME windows.build
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build_check.sh $<TARGET_FILE:nus-psf-to-table>
                   $<TARGET_FILE:nus-make-icon> ${nus_windows_dir})
  set_tests_properties(windows.build PROPERTIES FIXTURES_SETUP nus_windows TIMEOUT 1200)
  add_test(NAME windows.golden_replays
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/golden_check.sh $<TARGET_FILE:nusteligon-replay>
                   ${nus_windows_dir} ${nus_windows_work}/golden)
  add_test(NAME windows.window
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_check.sh $<TARGET_FILE:nusteligon-replay>
                   ${nus_windows_dir} ${nus_windows_work}/window)
  add_test(NAME windows.console
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/console_check.sh ${nus_windows_dir}
                   ${nus_windows_work}/console)
  add_test(NAME windows.pe_headers
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/hardening/check_pe.sh ${nus_windows_dir})
  add_test(NAME windows.reproducible
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/reproducible_check.sh $<TARGET_FILE:nus-psf-to-table>
                   $<TARGET_FILE:nus-make-icon> ${nus_windows_dir} ${nus_windows_work}/reproducible)
  set(nus_windows_checks windows.golden_replays windows.window windows.console windows.pe_headers)
  set_tests_properties(${nus_windows_checks} windows.reproducible PROPERTIES
                       FIXTURES_REQUIRED nus_windows TIMEOUT 400)
  # The second build needs no wine, so it runs beside the others.
  set_tests_properties(windows.build ${nus_windows_checks} PROPERTIES RESOURCE_LOCK nus_wine)
  set_tests_properties(windows.build ${nus_windows_checks} windows.reproducible PROPERTIES
                       SKIP_RETURN_CODE 77)
endif()
