// The program in a browser tab: the surface is scaled to the page's canvas,
// whose size is the device pixels the page gives the picture (and its text
// is handed to the page for screen readers), keys come from the
// window's keydown events and the page's keypad, the clock is the browser's
// and the beep is a Web Audio tone. The program's loops never return to the
// browser by themselves, so this host hands control back to it (an Asyncify
// sleep) at most once per display frame, whenever the program waits on the
// keyboard or the clock.
#pragma once
#include <cstdint>
#include <vector>

#include "console/host.h"
#include "platform/shared/picture/picture_fit.h"
#include "platform/shared/picture/shown_picture.h"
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

  // From the page, whenever the canvas's size in device pixels changes: the
  // picture is fitted to it and the whole canvas painted again at once (a
  // resized canvas is blank).
  void SetArea(int width, int height);

  // The 640 x 480 picture last painted, three bytes a pixel, row by row.
  const uint8_t* PictureRgb() const { return shown_.Rgb(); }

 private:
  void PaintPending();
  // Scales picture pixels [x0, x1) x [y0, y1) to the canvas and puts the
  // canvas pixels they reach on the page (nothing for an empty rectangle,
  // but the page still hears of the frame).
  void PaintScaled(int x0, int y0, int x1, int y1);
  void UpdateScreenReader();
  void RestUntilNextFrame();

  KeyQueue queue_;
  const GraphicsSurface* surface_ = nullptr;
  bool paintPending_ = false;
  bool everPainted_ = false;
  bool listening_ = false;
  // Whether the program has rested since it last read the clock: a second
  // read of the clock without a rest in between means it is waiting on it.
  bool restedSinceClock_ = true;
  double lastWakeMs_ = 0;
  uint32_t keysTaken_ = 0;
  // What the canvas shows: only what changed since is converted, and only
  // the canvas pixels it reaches put again.
  ShownPicture shown_;
  // The canvas in device pixels, RGBA, and where the picture lies in it.
  // Resized with the canvas (never per key or frame).
  int areaWidth_ = 0, areaHeight_ = 0;
  PictureFit fit_;
  std::vector<uint8_t> canvas_;
  // The text copy of the screen as the page holds it, and what the page last
  // said after a key.
  ShadowText pageText_;
  ShadowText readText_;
  char screenText_[SCREEN_TEXT_CAPACITY];
  SpokenChange spokenChange_;
  char announcement_[ANNOUNCEMENT_CAPACITY];
  uint32_t announcedKeys_ = 0;
};

}  // namespace nus
