// The program in a browser tab: the surface is painted on the page's canvas
// (and its text handed to the page for screen readers), keys come from the
// window's keydown events and the page's keypad, the clock is the browser's
// and the beep is a Web Audio tone. The program's loops never return to the
// browser by themselves, so this host hands control back to it (an Asyncify
// sleep) at most once per display frame, whenever the program waits on the
// keyboard or the clock.
#pragma once
#include <cstdint>

#include "console/host.h"
#include "platform/web/screen_text.h"

namespace nus {

class WebHost final : public Host {
 public:
  WebHost();

  bool EnterDisplay() override;
  void Present(const GraphicsSurface& surface) override;
  KeyRead ReadKey(KeyCode& key) override;
  TimeOfDay Now() override;
  void Bell() override;
  bool KeysRedirected() override { return false; }
  void WriteReport(std::string_view text) override;
  void RestoreDisplay() override;

  // Tells the page the program has ended, with its exit status.
  void Finish(int status);

  // From the keydown callback: a key for the type-ahead buffer.
  void TakeKey(const KeyCode& key) { queue_.Push(key); }

  // From a button of the page's keypad, by its key's replay token: the same
  // key the keyboard gives, into the same buffer. False for an unknown token.
  bool Tap(const char* token);

 private:
  void PaintPending();
  void UpdateScreenReader();
  void RestUntilNextFrame();

  KeyQueue queue_;
  const GraphicsSurface* surface_ = nullptr;
  bool paintPending_ = false;
  bool listening_ = false;
  // Whether the program has rested since it last read the clock: a second
  // read of the clock without a rest in between means it is waiting on it.
  bool restedSinceClock_ = true;
  double lastWakeMs_ = 0;
  uint32_t keysTaken_ = 0;
  // What the canvas shows, as colour indices and as the RGBA it was given:
  // only the rows that changed since are converted and put again.
  uint8_t painted_[SCREEN_HEIGHT][SCREEN_WIDTH];
  uint32_t rgba_[SCREEN_HEIGHT * SCREEN_WIDTH];
  // The text copy of the screen as the page holds it, and what the page last
  // said after a key.
  ShadowText shownText_;
  ShadowText readText_;
  char screenText_[SCREEN_TEXT_CAPACITY];
  SpokenChange spokenChange_;
  char announcement_[ANNOUNCEMENT_CAPACITY];
  uint32_t announcedKeys_ = 0;
};

}  // namespace nus
