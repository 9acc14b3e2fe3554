// The program in a browser tab: the surface is scaled to the page's canvas,
// whose size is the device pixels the page gives the picture (and its text
// is handed to the page for screen readers), keys come from the
// window's keydown events and the page's keypad, the clock is the browser's
// and the beep is a Web Audio tone. The program's loops never return to the
// browser by themselves, so this host hands control back to it (an Asyncify
// sleep) whenever the program waits on the keyboard or the clock, until a
// key arrives or the display's next refresh, where the frame is painted.
#pragma once
#include <cstdint>
#include <vector>

#include "console/host.h"
#include "platform/shared/presenter.h"
#include "platform/web/screen_text.h"
#include "platform/web/speech_timing.h"

namespace nus {

class WebHost final : public Host {
 public:
  WebHost();

  bool EnterDisplay() override;
  void Present(const GraphicsSurface& surface) override;
  KeyRead ReadKey(KeyCode& key) override;
  TimeOfDay Now() override;
  void Bell() override;
  // The page's prefers-reduced-motion, asked at each work-screen start.
  bool LessMotionWanted() override;
  bool KeysRedirected() override { return false; }
  void WriteReport(std::string_view text) override;
  void RestoreDisplay() override;

  // Tells the page the program has ended, with its exit status.
  void Finish(int status);

  // From the keydown callback: a key for the type-ahead buffer, which wakes
  // a program resting for one. A key lost to a full type-ahead buffer
  // beeps, as on the PC.
  void TakeKey(const KeyCode& key);

  // From the keydown callback, for every key press, the program's or not:
  // the screen reader stops speaking at each one.
  void KeyPressed(bool forTheProgram);

  // From a button of the page's keypad, by its key's replay token: the same
  // key the keyboard gives, into the same buffer. False for an unknown token.
  bool Tap(const char* token);

  // From the page, for text that came as input and not as key presses (a
  // paste, an input method, dictation): the keys of its characters, in
  // order, into the same buffer; a character with no key is dropped. The
  // text comes all at once, so the program takes none of it in between:
  // the first key the buffer refuses beeps and ends it. How many keys went
  // in.
  int TypeText(const char* text);

  // From a tap (or a click) on the picture: while the presentation is on
  // (no key taken or waiting yet) it ends it, as any key does; afterwards a
  // tap on the picture is nothing. False when it was nothing.
  bool TapPicture();

  // From the page, whenever the canvas's size in device pixels changes: the
  // picture is fitted to it and the whole canvas painted again at once (a
  // resized canvas is blank).
  void SetArea(int width, int height);

  // The 640 x 480 picture last painted, three bytes a pixel, row by row.
  const uint8_t* PictureRgb() { return presenter_.PictureRgb(); }

 private:
  // Scales what changed to the canvas and puts the canvas pixels it reaches
  // on the page (nothing when nothing changed, but the page still hears of
  // the frame).
  void Paint();
  void UpdateScreenReader();
  void Rest();

  KeyQueue queue_;
  bool listening_ = false;
  // Whether the program has rested since it last read the clock: a second
  // read of the clock without a rest in between means it is waiting on it.
  bool restedSinceClock_ = true;
  uint32_t keysTaken_ = 0;
  // The surface handed over and what the canvas shows, one frame per
  // display refresh: only what changed since is converted, and only the
  // canvas pixels it reaches put again.
  Presenter presenter_;
  // The canvas in device pixels, RGBA, lent to the presenter. Resized with
  // the canvas (never per key or frame).
  int areaWidth_ = 0, areaHeight_ = 0;
  std::vector<uint8_t> canvas_;
  // The text copy of the screen as the page holds it, and what the page last
  // said after a key.
  ShadowText pageText_;
  ShadowText readText_;
  char screenText_[SCREEN_TEXT_CAPACITY];
  SpokenState spoken_;
  char announcement_[ANNOUNCEMENT_CAPACITY];
  uint32_t announcedKeys_ = 0;
  // Key presses the program never saw, and how many of them the last
  // sentence followed.
  uint32_t keysPassedBy_ = 0;
  uint32_t announcedPassedBy_ = 0;
  // Whether the change due last said was cut off by a key.
  ChangeDueHearing changeDue_;
  // The work screen's form has been shown: until then (the presentation)
  // the text copy is not handed on.
  bool formSeen_ = false;
};

}  // namespace nus
