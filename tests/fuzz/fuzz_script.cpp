// libFuzzer entry: each input is a replay script for the parser; a broken
// check aborts with what broke, so the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/script_parse_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = nus::fuzz::CheckScriptParse(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "script check broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
