# Each of these builds a tree of its own, with flags of its own, whatever
# this build's: under the sanitizers they would only do the same work again,
# so the sanitizer build leaves them to the release build.
if(NUS_SANITIZE)
  return()
endif()

# The golden replays on a big-endian machine: a cross build for s390x in a
# folder of this build tree, run under qemu-user. Skipped when the cross
# compiler or qemu is missing.
add_test(NAME cross.s390x_golden
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/s390x_check.sh
                 $<TARGET_FILE:nus-psf-to-table> ${CMAKE_CURRENT_BINARY_DIR}/s390x)
set_tests_properties(cross.s390x_golden PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

# The tests that need no host library, built for i386 (x87 arithmetic) with
# the cross compiler and run natively. Skipped when the cross compiler or
# GoogleTest's sources are missing.
add_test(NAME cross.i386_tests
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/i386_check.sh
                 $<TARGET_FILE:nus-psf-to-table> ${CMAKE_CURRENT_BINARY_DIR}/i386)
set_tests_properties(cross.i386_tests PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

# The programs with Debian's clang, warnings as errors. Skipped without clang.
add_test(NAME cross.clang_warnings
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/clang_check.sh ${CMAKE_CURRENT_BINARY_DIR}/clang)
set_tests_properties(cross.clang_warnings PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
