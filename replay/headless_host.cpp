/*
 * Plays a script to the program in place of a keyboard, a clock and a screen. ReadKey drives it
 * all: it works through the script's steps until one yields a key, a tick without a key or the
 * end. Waits and clock settings met on the way change the tick count and base from which Now
 * derives the time. Capture steps write out the frame last handed over through Present, before any
 * later key is delivered.
 */
#include "replay/headless_host.h"

#include <cstdio>

#include "console/cp437.h"
#include "console/failure.h"
#include "replay/capture_file.h"

namespace nus {

HeadlessHost::HeadlessHost(ReplayScript script) : script_(std::move(script)) {}

bool HeadlessHost::EnterDisplay() {
  if (failDisplay_) return false;
  presenter_.Start();
  return true;
}

void HeadlessHost::Present(const GraphicsSurface& surface) { presenter_.HandOver(surface); }

uint64_t HeadlessHost::ClockHundredths() const {
  // PIT_HZ ticks last exactly TICK_DIVISOR seconds. Split into such periods
  // and the rest, the sum is exact for any count of ticks without a product
  // that could overflow.
  constexpr uint64_t DAY = 24ull * 3600 * 100;
  constexpr uint64_t PERIOD_TICKS = PIT_HZ;
  constexpr uint64_t PERIOD_HUNDREDTHS = TICK_DIVISOR * 100;
  const uint64_t periods = ticks_ / PERIOD_TICKS, rest = ticks_ % PERIOD_TICKS;
  // Whole days drop out before the multiplication, which keeps the product small and leaves the
  // time of day unchanged. The last division rounds down, but ticks_ stays whole, so the lost
  // fractions never add up.
  const uint64_t hundredths = clockBase_ % DAY + periods % DAY * PERIOD_HUNDREDTHS % DAY +
                              rest * PERIOD_HUNDREDTHS / PERIOD_TICKS;
  // The sum can pass midnight: 8639999 plus 1 gives 8640000, which becomes 0.
  return hundredths % DAY;
}

TimeOfDay HeadlessHost::Now() {
  // For example, 4530099 gives 12:35:00 and 99 hundredths.
  const uint64_t h = ClockHundredths();
  TimeOfDay t;
  t.hundredths = static_cast<int>(h % 100);
  t.seconds = static_cast<int>(h / 100 % 60);
  t.minutes = static_cast<int>(h / (60 * 100) % 60);
  t.hours = static_cast<int>(h / (3600 * 100));
  return t;
}

KeyRead HeadlessHost::ReadKey(KeyCode& key) {
  for (;;) {
    if (inWait_) {
      if (waitLeft_ > 0) {
        --waitLeft_;
        ++ticks_;
        // A wait of 2 answers None twice, one tick each, and the read after that takes the next
        // script step. A wait of 0 costs no read.
        if (waitLeft_ == 0) inWait_ = false;
        return KeyRead::None;
      }
      inWait_ = false;
    }
    ScriptStep ev;
    if (!script_.Next(position_, ev)) return KeyRead::EndOfInput;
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
        // Ticks already counted must not be added to the new base.
        ticks_ = 0;
        break;
      case ScriptEvent::Kind::Shot:
      case ScriptEvent::Kind::Text:
      case ScriptEvent::Kind::Raw: {
        const std::string path(ev.path);
        // What a user would have seen: a frame drawn and never presented is
        // not in the capture.
        const GraphicsSurface& shown = presenter_.Presented();
        const bool ok = ev.kind == ScriptEvent::Kind::Shot   ? WriteScreenPng(shown, path, error)
                        : ev.kind == ScriptEvent::Kind::Text ? WriteTextView(shown, path, error)
                                                             : WriteScreenRgb(shown, path, error);
        if (!ok) {
          captureError_ = error;
          RestoreAndExit(2);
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
      if (!cell.standing) {
        out.push_back(' ');
        continue;
      }
      out.append(utf8, static_cast<size_t>(Cp437ToUtf8(cell.character, utf8)));
    }
    out.push_back('\n');
  }
  out.push_back('\n');
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    for (int c = 0; c < GRID_COLUMNS; ++c) {
      const ShadowCell& cell = surface.cells[r][c];
      // A standing blank shows its colour digit here, though the first block cannot tell it from
      // an empty cell.
      out.push_back(cell.standing ? "0123456789abcdef"[cell.colour & 15] : '.');
    }
    out.push_back('\n');
  }
  return out;
}

bool WriteTextView(const GraphicsSurface& surface, const std::string& path, std::string& error) {
  const std::string view = TextView(surface);
  ReplacingFile file(path);
  const bool ok = file.Write(view.data(), view.size());
  // Commit is needed after a failed write too, since it drops the new file and fills in error.
  return file.Commit(ok, error);
}

}  // namespace nus
