/*
 * Drives the program from a script, with no window or terminal. Key polls go to ReadKey, which
 * takes the next events: a key is returned, a wait answers that many polls with no key, and clock
 * settings and captures are carried out on the way. Time moves with the polls of a wait and not
 * with the real clock. The captures read gSurface, as a picture or as text.
 */
#include "platform/headless/headless_host.h"

#include <cstdio>

#include "console/cp437.h"
#include "console/failure.h"

namespace nus {

HeadlessHost::HeadlessHost(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

bool HeadlessHost::EnterDisplay() {
  if (failDisplay_) return false;
  displayed_ = true;
  return true;
}

void HeadlessHost::Present(const GraphicsSurface&) {}

// Multiplying before dividing keeps the fraction of a tick: 18 ticks give 98 hundredths, where 5
// per tick would give 90. The remainder wraps the time at midnight.
uint64_t HeadlessHost::ClockHundredths() const {
  // One PC timer tick is 65536 / 1193180 s.
  return (clockBase_ + ticks_ * 6553600 / 1193180) % (24ull * 3600 * 100);
}

TimeOfDay HeadlessHost::Now() {
  uint64_t h = ClockHundredths();
  TimeOfDay t;
  t.hundredths = static_cast<int>(h % 100);
  t.seconds = static_cast<int>(h / 100 % 60);
  t.minutes = static_cast<int>(h / 6000 % 60);
  t.hours = static_cast<int>(h / 360000);
  return t;
}

KeyRead HeadlessHost::ReadKey(KeyCode& key) {
  for (;;) {
    if (inWait_) {
      if (waitLeft_ > 0) {
        --waitLeft_;
        ++ticks_;
        // The last poll of a wait still finds no key, so {wait 2} gives None twice and the third
        // call goes on to the next event.
        if (waitLeft_ == 0) inWait_ = false;
        return KeyRead::None;
      }
      inWait_ = false;
    }
    if (next_ >= events_.size()) return KeyRead::EndOfInput;
    const ScriptEvent& ev = events_[next_++];
    std::string error;
    switch (ev.kind) {
      case ScriptEvent::Kind::Key:
        key = ev.key;
        return KeyRead::Key;
      case ScriptEvent::Kind::Wait:
        inWait_ = ev.count > 0;
        waitLeft_ = ev.count;
        break;
      case ScriptEvent::Kind::Clock:
        clockBase_ = ev.count;
        ticks_ = 0;
        break;
      case ScriptEvent::Kind::Shot:
      case ScriptEvent::Kind::Text: {
        bool ok = ev.kind == ScriptEvent::Kind::Shot ? WriteScreenPng(gSurface, ev.path, error)
                                                     : WriteTextView(gSurface, ev.path, error);
        if (!ok) {
          // Kept before ending, as replay_main prints it after RunProgram returns.
          captureError_ = error;
          EndProcess(2);
        }
        break;
      }
    }
  }
}

void HeadlessHost::WriteReport(std::string_view text) {
  report_.append(text);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::string TextView(const GraphicsSurface& surface) {
  std::string out;
  out.reserve(60 * 81 * 3 * 2);
  char utf8[4];
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    for (int c = 0; c < GRID_COLUMNS; ++c) {
      const ShadowCell& cell = surface.cells[r][c];
      if (!cell.shown) {
        out.push_back(' ');
        continue;
      }
      out.append(utf8, static_cast<size_t>(Cp437ToUtf8(cell.character, utf8)));
    }
    out.push_back('\n');
  }
  out.push_back('\n');
  // The same cells again as colours, one hex digit each. The '.' tells a cell not shown from a
  // real space, which look alike in the first grid.
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    for (int c = 0; c < GRID_COLUMNS; ++c) {
      const ShadowCell& cell = surface.cells[r][c];
      out.push_back(cell.shown ? "0123456789abcdef"[cell.colour & 15] : '.');
    }
    out.push_back('\n');
  }
  return out;
}

bool WriteTextView(const GraphicsSurface& surface, const std::string& path, std::string& error) {
  std::string view = TextView(surface);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  bool ok = std::fwrite(view.data(), 1, view.size(), f) == view.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) error = "cannot write " + path;
  return ok;
}

}  // namespace nus
