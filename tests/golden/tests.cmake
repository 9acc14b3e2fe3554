# Golden replays: every tests/golden/*.script is replayed and its final text
# view, counters and screen pixels compared with the recorded ones (the
# picture as NAME.png, compared by nus-golden-picture; without libpng, by
# the pixels' hash in NAME.expect alone).
set(nus_golden_picture_args)
if(NUS_WITH_PNG)
  nus_find_package(PNG OPTION NUS_WITH_PNG PACKAGE libpng-dev)
  add_executable(nus-golden-picture ${CMAKE_CURRENT_LIST_DIR}/golden_picture.cpp)
  target_link_libraries(nus-golden-picture PRIVATE nus_core PNG::PNG nus_warnings)
  set(nus_golden_picture_args -DPICTURE=$<TARGET_FILE:nus-golden-picture>)
  # The check itself: a wrong recorded picture fails, with its pictures.
  add_test(NAME golden_check.wrong_picture_fails
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/picture_check.sh $<TARGET_FILE:nusteligon-replay>
                   $<TARGET_FILE:nus-golden-picture> ${CMAKE_CURRENT_BINARY_DIR}/golden_check)
endif()
file(GLOB NUS_GOLDEN_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.script)
foreach(script IN LISTS NUS_GOLDEN_SCRIPTS)
  get_filename_component(name "${script}" NAME_WE)
  add_test(NAME golden.${name}
           COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:nusteligon-replay> -DSCRIPT=${script}
                   ${nus_golden_picture_args}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/golden -P ${CMAKE_CURRENT_LIST_DIR}/check.cmake)
endforeach()
