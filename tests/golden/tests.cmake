# Golden replays: every tests/golden/*.script is replayed and its final text
# view, counters and screenshot pixels compared with the recorded ones.
file(GLOB NUS_GOLDEN_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.script)
foreach(script IN LISTS NUS_GOLDEN_SCRIPTS)
  get_filename_component(name "${script}" NAME_WE)
  add_test(NAME golden.${name}
           COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:nusteligon-replay> -DSCRIPT=${script}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/golden -P ${CMAKE_CURRENT_LIST_DIR}/check.cmake)
endforeach()
