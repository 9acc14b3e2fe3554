// Arbitrary bytes as a key stream for the whole program, with the work
// screen's invariants checked after every key. Shared by the libFuzzer target
// and the test that replays the committed corpus and regression inputs, so a
// finding reproduces in an ordinary build too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_script.h"

namespace nus::fuzz {

// The key stream (after the first byte, see RunsThePresentation): byte 0
// followed by b: the two-byte key 0, b. Byte 0xFF followed by n: a
// wait of n % 16 polls (kept short so that one input runs in well under a
// millisecond). Any other byte, and a 0 or 0xFF that ends the input: the
// one-byte key with that code.
inline constexpr uint8_t SCAN_PREFIX = 0x00;
inline constexpr uint8_t WAIT_PREFIX = 0xFF;
inline constexpr uint64_t WAIT_MASK = 15;

std::vector<ScriptEvent> KeyStreamEvents(const uint8_t* data, size_t size);

struct CheckedRun {
  int status = -1;      // the program's exit status (3 when a check failed)
  std::string failure;  // empty when every check held
  uint64_t keysChecked = 0;
};

// An input whose first byte is even starts at the work screen: that byte is
// taken as the key that ends the presentation at its first frame, the frame
// is not drawn, and every work-screen start copies the title banner's pixels
// instead of drawing it. An odd first byte (or an empty input) runs the
// program as it is, the byte being the presentation's first key.
bool RunsThePresentation(const uint8_t* data, size_t size);

// Runs the whole program on the headless host from a fresh process state and
// checks, before every key poll of the work screen, the state the previous
// key left behind.
CheckedRun RunCheckedKeyStream(const uint8_t* data, size_t size);

}  // namespace nus::fuzz
