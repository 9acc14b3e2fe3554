/*
 * Turns a script into events, feeds them to the program through a headless host and gathers
 * status, report and counters into one result. The counters and shadow cells are shared state: a
 * run resets the counters before it starts, and the row readers show what the cells hold when
 * called.
 */
#include "support/run_script.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "console/random.h"
#include "console/run_counters.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"

namespace nus::test {

std::vector<ScriptEvent> ParsedScript(std::string_view script, bool* parsed) {
  std::vector<ScriptEvent> events;
  ScriptError error;
  const bool ok = ParseScript(script, events, error);
  if (parsed) *parsed = ok;
  if (!ok) {
    ADD_FAILURE() << "script error at " << error.line << ":" << error.column << ": "
                  << error.message;
    events.clear();
  }
  return events;
}

ScriptRun RunScript(std::string_view script) {
  ScriptRun run;
  bool parsed = false;
  std::vector<ScriptEvent> events = ParsedScript(script, &parsed);
  // The program is not started, so the status stays at -1.
  if (!parsed) return run;
  ResetRandom();
  Counters = RunCounters{};
  HeadlessHost host(std::move(events));
  run.status = RunProgram(host);
  run.report = host.Report();
  run.frames = Counters.frames;
  run.passes = Counters.passes;
  run.beeps = Counters.beeps;
  return run;
}

void BlankScreenTest::SetUp() {
  AttachHost(&host);
  SetDisplayMode();
  SetTextGrid(80, 60);
  ClearScreen();
}

void BlankScreenTest::TearDown() {
  // The fixture's host goes with it; nothing may reach it afterwards.
  AttachHost(nullptr);
}

std::string RowText(int row) {
  std::string s(80, ' ');
  for (int c = 0; c < 80; ++c) {
    // Rows count from 1 but cells from 0, so row 0 would index before the array.
    const ShadowCell& cell = Surface.cells[row - 1][c];
    if (cell.standing) s[c] = static_cast<char>(cell.character);
  }
  return s;
}

std::string RowColours(int row) {
  std::string s(80, '.');
  for (int c = 0; c < 80; ++c) {
    const ShadowCell& cell = Surface.cells[row - 1][c];
    // The mask keeps the index within the 16 digits: colour 0x1e gives 14, shown as 'e'.
    if (cell.standing) s[c] = "0123456789abcdef"[cell.colour & 15];
  }
  return s;
}

std::string Padded(std::string_view text, size_t width) {
  std::string s(text);
  // Sizes are unsigned, so 80 - 82 would wrap to a huge count; longer text comes back uncut.
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace nus::test
