# The web host's key table runs natively with the other unit tests; the
# browser run (build the site, serve it, drive Debian's chromium through
# playwright-core) is a test per step, skipped when its tools are missing.
target_link_libraries(nus_tests_platform_web PRIVATE nus_pc_keyboard)
target_sources(nus_tests_platform_web PRIVATE ${PROJECT_SOURCE_DIR}/platform/web/key_map.cpp
                                     ${PROJECT_SOURCE_DIR}/platform/web/screen_text.cpp
                                     ${PROJECT_SOURCE_DIR}/platform/web/speech_timing.cpp)

# The browser runs drive the WebAssembly build, which no sanitizer reaches:
# under the sanitizers they would only do the same work again, so the
# sanitizer build leaves them to the release build.
if(NUS_SANITIZE)
  return()
endif()

# The site is built once (web.browser.site); each step of browser_test.cjs
# is then a test of its own, run alone and reported alone. The steps' names
# are read from browser_test.cjs: a line "  async NAME(t) {" in its STEPS,
# "  NAME: {" in its SIZES.
set(nus_browser_run bash ${CMAKE_CURRENT_LIST_DIR}/run_browser_test.sh
    $<TARGET_FILE:nus-psf-to-table> $<TARGET_FILE:nus-make-icon> $<TARGET_FILE:nusteligon-replay>
    ${CMAKE_CURRENT_BINARY_DIR}/web)
add_test(NAME web.browser.site COMMAND ${nus_browser_run})
set_tests_properties(web.browser.site PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 RUN_SERIAL TRUE
                     FIXTURES_SETUP nus_web_site)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/browser_test.cjs)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/browser_test.cjs nus_browser_steps
     REGEX "^  (async [a-z0-9_]+\\(t\\) {|size_[a-z0-9_]+: {)")
foreach(line IN LISTS nus_browser_steps)
  string(REGEX REPLACE "^  (async )?([a-z0-9_]+).*" "\\2" step "${line}")
  add_test(NAME web.browser.${step} COMMAND ${nus_browser_run} ${step})
  set_tests_properties(web.browser.${step} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                       RUN_SERIAL TRUE FIXTURES_REQUIRED nus_web_site)
endforeach()
list(LENGTH nus_browser_steps nus_browser_step_count)
if(nus_browser_step_count LESS 10)
  message(FATAL_ERROR "browser_test.cjs: ${nus_browser_step_count} steps found, the pattern has lost them")
endif()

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
