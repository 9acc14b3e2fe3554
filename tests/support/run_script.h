// Runs the whole program on the headless host from a replay script inside the
// test process, and reads the screen back through the text shadow.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "replay/headless_host.h"

namespace nus::test {

struct ScriptRun {
  int status = -1;
  std::string report;
  uint64_t frames = 0, passes = 0, beeps = 0;
};

// The events of a script that must parse; a parse error fails the calling
// test, gives no events and sets *parsed (when given) to false.
std::vector<ScriptEvent> ParsedScript(std::string_view script, bool* parsed = nullptr);

// Starts from a fresh process state (random generator, counters). The script
// must parse; a parse error fails the calling test.
ScriptRun RunScript(std::string_view script);

// Row 1..60 of the screen as 80 code page 437 bytes, blank where no character
// stands; and the row's colours as hex digits, '.' where no character stands.
std::string RowText(int row);
std::string RowColours(int row);

// Tests that draw on the screen directly: a headless host with no keys,
// attached, the display in its 80 x 60 grid and cleared.
class BlankScreenTest : public ::testing::Test {
 protected:
  HeadlessHost host{{}};
  void SetUp() override;
  void TearDown() override;
};

// A string of 80 bytes written from the given text padded with blanks.
std::string Padded(std::string_view text, size_t width = 80);

}  // namespace nus::test
