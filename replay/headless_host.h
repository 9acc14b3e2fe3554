// A host with no display and a virtual clock, driven by a replay script: the
// tests, CI and screenshots run the whole program on it, flat out.
#pragma once
#include <string>
#include <vector>

#include "console/host.h"
#include "platform/shared/presenter.h"
#include "replay/replay_script.h"

namespace nus {

class HeadlessHost final : public Host {
 public:
  // Takes a parsed script, or a list of steps (converted to one).
  explicit HeadlessHost(ReplayScript script);

  bool EnterDisplay() override;
  void Present(const GraphicsSurface& surface) override;
  KeyRead ReadKey(KeyCode& key) override;
  TimeOfDay Now() override;
  void Bell() override {}
  bool KeysRedirected() override { return true; }
  void WriteReport(std::string_view text) override;
  void RestoreDisplay() override {}

  // A failed capture (disk full, folder gone since parsing) is reported here
  // and ends the run; the replay tool then exits with status 2.
  const std::string& CaptureError() const { return captureError_; }
  const std::string& Report() const { return report_; }
  // Hundredths since midnight of the virtual clock (12:00:00.00 at start).
  uint64_t ClockHundredths() const;
  void FailDisplay() { failDisplay_ = true; }

 private:
  ReplayScript script_;
  size_t position_ = 0;
  uint64_t waitLeft_ = 0;
  bool inWait_ = false;
  uint64_t clockBase_ = 12ull * 3600 * 100;  // hundredths
  uint64_t ticks_ = 0;
  bool failDisplay_ = false;
  // What the captures read: the surface as presented, not as drawn.
  Presenter presenter_;
  std::string report_;
  std::string captureError_;
};

// Capture writers, shared with the tests and tools.
bool WriteScreenPng(const GraphicsSurface& surface, const std::string& path, std::string& error);
// The same pixels with no header: 640 x 480 x 3 bytes, R G B, rows from the
// top. A check can hash them without decoding an image.
bool WriteScreenRgb(const GraphicsSurface& surface, const std::string& path, std::string& error);
// One screen row in RGB, as both writers store it.
void ScreenRowRgb(const GraphicsSurface& surface, int y, uint8_t (&row)[SCREEN_WIDTH * 3]);
bool WriteTextView(const GraphicsSurface& surface, const std::string& path, std::string& error);
std::string TextView(const GraphicsSurface& surface);

}  // namespace nus
