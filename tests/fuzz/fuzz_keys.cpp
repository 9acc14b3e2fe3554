// libFuzzer entry: each input is a key stream for the whole program; a broken
// invariant aborts with the key that broke it, so the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/key_stream_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const nus::fuzz::CheckedRun run = nus::fuzz::RunCheckedKeyStream(data, size);
  if (!run.failure.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", run.failure.c_str());
    std::abort();
  }
  if (run.status != 0) {
    std::fprintf(stderr, "program ended with status %d\n", run.status);
    std::abort();
  }
  return 0;
}
