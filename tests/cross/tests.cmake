# The golden replays on a big-endian machine: a cross build for s390x in a
# folder of this build tree, run under qemu-user. Skipped when the cross
# compiler or qemu is missing.
add_test(NAME cross.s390x_golden
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/s390x_check.sh
                 $<TARGET_FILE:nus-psf-to-table> ${CMAKE_CURRENT_BINARY_DIR}/s390x)
set_tests_properties(cross.s390x_golden PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
