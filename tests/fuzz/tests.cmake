# The checkers are compiled into the corpus replay tests of every build, and,
# with NUS_WITH_FUZZ (clang), into the libFuzzer targets too: the key stream
# through the whole program, and the replay script parser.
target_sources(nus_tests_fuzz PRIVATE ${CMAKE_CURRENT_LIST_DIR}/key_stream_check.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/script_parse_check.cpp)

if(NUS_WITH_FUZZ)
  add_executable(nus_fuzz_keys ${CMAKE_CURRENT_LIST_DIR}/fuzz_keys.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/key_stream_check.cpp)
  add_executable(nus_fuzz_script ${CMAKE_CURRENT_LIST_DIR}/fuzz_script.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/script_parse_check.cpp)
  foreach(target nus_fuzz_keys nus_fuzz_script)
    target_link_libraries(${target} PRIVATE nus_replay)
    target_link_libraries(${target} PRIVATE nus_warnings)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endforeach()
  # A short run of each from its committed seeds, so the targets are known to
  # work in every fuzz build; the long bounded run is scripts/fuzz.sh.
  # New inputs they find go to the build tree, never into the committed seeds.
  # A regression folder exists only once a finding has been committed.
  foreach(kind keys script)
    if(kind STREQUAL "keys")
      set(seeds corpus)
      set(regressions regressions)
    else()
      set(seeds script_corpus)
      set(regressions script_regressions)
    endif()
    set(nus_fuzz_inputs ${CMAKE_CURRENT_LIST_DIR}/${seeds})
    if(IS_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/${regressions})
      list(APPEND nus_fuzz_inputs ${CMAKE_CURRENT_LIST_DIR}/${regressions})
    endif()
    add_test(NAME fuzz.${kind}_smoke
             COMMAND sh -c "mkdir -p \"$1\" && exec \"$0\" -runs=5000 -max_len=4096 -seed=1 \"$@\""
                     $<TARGET_FILE:nus_fuzz_${kind}> ${CMAKE_CURRENT_BINARY_DIR}/fuzz/${kind}_smoke_corpus
                     ${nus_fuzz_inputs})
  endforeach()
endif()
