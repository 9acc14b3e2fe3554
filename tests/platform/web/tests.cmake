# The web host's key table runs natively with the other unit tests; the
# browser run (build the site, serve it, drive Debian's chromium through
# playwright-core) is one more test, skipped when its tools are missing.
target_link_libraries(nus_tests_platform_web PRIVATE nus_pc_keyboard)
target_sources(nus_tests_platform_web PRIVATE ${PROJECT_SOURCE_DIR}/platform/web/key_map.cpp
                                     ${PROJECT_SOURCE_DIR}/platform/web/screen_text.cpp)

add_test(NAME web.browser
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_browser_test.sh
                 $<TARGET_FILE:nus-psf-to-table> $<TARGET_FILE:nus-make-icon>
                 $<TARGET_FILE:nusteligon-replay>
                 ${CMAKE_CURRENT_BINARY_DIR}/web)
set_tests_properties(web.browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 RUN_SERIAL TRUE)

# The same build in the other engines Debian ships: Firefox over WebDriver
# BiDi and WebKit through WebKitWebDriver, each its own test, skipped (77)
# with the reason when its engine or driver is not installed.
foreach(engine firefox webkit)
  add_test(NAME web.${engine}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_engine_test.sh ${engine}
                   $<TARGET_FILE:nus-psf-to-table> $<TARGET_FILE:nus-make-icon>
                   $<TARGET_FILE:nusteligon-replay>
                   ${CMAKE_CURRENT_BINARY_DIR}/web-${engine})
  set_tests_properties(web.${engine} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
endforeach()

# The page with a real screen reader, Orca, in Firefox ESR and in Chromium:
# the sale typed as a user types it, what Orca said read from its speech
# log. One at a time: Orca runs once per user.
foreach(engine firefox chromium)
  add_test(NAME web.orca_${engine}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_orca_test.sh ${engine}
                   $<TARGET_FILE:nus-psf-to-table> $<TARGET_FILE:nus-make-icon>
                   ${CMAKE_CURRENT_BINARY_DIR}/web-orca-${engine})
  set_tests_properties(web.orca_${engine} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900
                       RESOURCE_LOCK orca)
endforeach()
