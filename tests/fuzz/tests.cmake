# The key-stream checker is compiled into the corpus replay test of every
# build, and, with NUS_WITH_FUZZ (clang), into the libFuzzer target too.
target_sources(nus_tests_fuzz PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/key_stream_check.cpp)

if(NUS_WITH_FUZZ)
  add_executable(nus_fuzz_keys ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_keys.cpp
                               ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/key_stream_check.cpp)
  target_link_libraries(nus_fuzz_keys PRIVATE nus_headless)
  target_compile_options(nus_fuzz_keys PRIVATE ${NUS_WARNINGS} -fsanitize=fuzzer)
  target_link_options(nus_fuzz_keys PRIVATE -fsanitize=fuzzer)
  # A short run from the committed seeds, so the target is known to work in
  # every fuzz build; the long bounded run is scripts/fuzz.sh.
  # New inputs it finds go to the build tree, never into the committed seeds.
  # The regression folder exists only once a finding has been committed.
  set(nus_fuzz_inputs ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/regressions)
    list(APPEND nus_fuzz_inputs ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/regressions)
  endif()
  add_test(NAME fuzz.keys_smoke
           COMMAND sh -c "mkdir -p \"$1\" && exec \"$0\" -runs=5000 -max_len=4096 -seed=1 \"$@\""
                   $<TARGET_FILE:nus_fuzz_keys> ${CMAKE_CURRENT_BINARY_DIR}/fuzz/smoke_corpus
                   ${nus_fuzz_inputs})
endif()
