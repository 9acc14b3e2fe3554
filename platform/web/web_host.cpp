#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "platform/shared/pc/bell_tone.h"
#include "platform/web/key_map.h"

// The page's side, in web_library.js.
extern "C" {
int nus_web_enter_display();
void nus_web_paint(const uint8_t* rgba, int width, int height, int dirtyX, int dirtyY,
                   int dirtyWidth, int dirtyHeight, uint32_t keysTaken);
void nus_web_picture_placed(int x, int y, int width, int height, int wholeScale, int filter);
double nus_web_seconds_since_midnight();
void nus_web_unlock_audio();
void nus_web_beep(double hz, double seconds);
void nus_web_write_report(const char* text, int length);
void nus_web_restore_display();
void nus_web_program_ended(int status);
void nus_web_screen_text(const char* text, int length);
void nus_web_announce(const char* text, int length);
int nus_web_alt_graph();
int nus_web_less_motion();
}

namespace nus {

namespace {

// The display refresh the host rests to; browsers paint at about this rate.
constexpr double FRAME_MS = 1000.0 / 60.0;

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* user) {
  // Browsers start sound only from a user's gesture: the first key press is
  // the first chance.
  nus_web_unlock_audio();
  BrowserKey key;
  key.key = event->key;
  key.code = event->code;
  key.location = static_cast<int>(event->location);
  key.ctrl = event->ctrlKey;
  key.shift = event->shiftKey;
  key.alt = event->altKey;
  key.meta = event->metaKey;
  key.altGraph = nus_web_alt_graph() != 0;  // the event record has no field for it
  MappedKey mapped = MapBrowserKey(key);
  if (mapped.deliver) static_cast<WebHost*>(user)->TakeKey(mapped.key);
  return mapped.preventDefault;
}

}  // namespace

WebHost::WebHost() {
  // Keys are collected from the start, so that even the fatal report's wait
  // (when the canvas cannot be had) can be answered.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKeyDown);
  listening_ = true;
  // No character is 0 in a reading, so the first one is handed over.
  std::memset(&pageText_, 0, sizeof pageText_);
  lastWakeMs_ = emscripten_get_now();
}

bool WebHost::EnterDisplay() { return nus_web_enter_display() != 0; }

void WebHost::Present(const GraphicsSurface& surface) {
  // Copied when the host next rests: the browser shows nothing before then.
  surface_ = &surface;
  paintPending_ = true;
}

void WebHost::PaintPending() {
  if (!paintPending_ || !surface_) return;
  paintPending_ = false;
  // Only the rectangle of pixels that differs from what the canvas shows is
  // converted, scaled and put again.
  const PictureSpan changed = shown_.Update(*surface_, false);
  everPainted_ = true;
  PaintScaled(changed.x0, changed.y0, changed.x1, changed.y1);
  UpdateScreenReader();
}

void WebHost::PaintScaled(int x0, int y0, int x1, int y1) {
  FitRect done{0, 0, 0, 0};
  if (fit_.width > 0 && x0 < x1 && y0 < y1) {
    uint8_t* corner = canvas_.data() + (static_cast<size_t>(fit_.y) * areaWidth_ + fit_.x) * 4;
    done = ScalePictureRect(shown_.Rgb(), fit_, x0, y0, x1, y1, corner, areaWidth_ * 4,
                            FitBytes::Rgba);
  }
  nus_web_paint(canvas_.data(), areaWidth_, areaHeight_, fit_.x + done.x, fit_.y + done.y,
                done.width, done.height, keysTaken_);
}

void WebHost::SetArea(int width, int height) {
  if (width <= 0 || height <= 0) width = height = 0;
  areaWidth_ = width;
  areaHeight_ = height;
  fit_ = FitPicture(width, height, false);
  // Black around the picture, opaque everywhere: the page's background.
  canvas_.assign(static_cast<size_t>(width) * height * 4, 0);
  for (size_t i = 3; i < canvas_.size(); i += 4) canvas_[i] = 0xFF;
  nus_web_picture_placed(fit_.x, fit_.y, fit_.width, fit_.height, fit_.wholeScale,
                         static_cast<int>(fit_.filter));
  // The resized canvas is opaque black: the whole picture again, as last
  // painted (before the first frame there is nothing to show yet).
  if (everPainted_) PaintScaled(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void WebHost::UpdateScreenReader() {
  // The presentation's letters change many times a second and mean nothing
  // read one by one: the page says instead that any key ends it, and the
  // text copy starts with the form.
  if (!formSeen_) formSeen_ = FormOnScreen(*surface_);
  // The text copy changes only when a character does: the work screen's
  // passes repaint the same text, and the flashing address only its colour.
  ReadShadowText(*surface_, readText_);
  if (formSeen_ && std::memcmp(&readText_, &pageText_, sizeof readText_) != 0) {
    pageText_ = readText_;
    size_t n = FormatScreenText(pageText_, screenText_);
    nus_web_screen_text(screenText_, static_cast<int>(n));
  }
  // The first frame after keys were taken shows their effect.
  // (A key that ends the presentation is said once the form stands.)
  if (announcedKeys_ != keysTaken_ && FormOnScreen(*surface_)) {
    announcedKeys_ = keysTaken_;
    size_t n = DescribeActiveField(*surface_, spoken_, announcement_);
    if (n > 0) nus_web_announce(announcement_, static_cast<int>(n));
  }
}

bool WebHost::Tap(const char* token) {
  nus_web_unlock_audio();
  MappedKey mapped = KeyForToken(token);
  if (mapped.deliver) TakeKey(mapped.key);
  return mapped.deliver;
}

void WebHost::RestUntilNextFrame() {
  PaintPending();
  double now = emscripten_get_now();
  double due = lastWakeMs_ + FRAME_MS;
  // Even a late frame sleeps (0 ms): the page must get its turn to paint and
  // to deliver keys.
  unsigned ms = now < due ? static_cast<unsigned>(std::ceil(due - now)) : 0;
  emscripten_sleep(ms);
  lastWakeMs_ = emscripten_get_now();
  restedSinceClock_ = true;
}

KeyRead WebHost::ReadKey(KeyCode& key) {
  if (!queue_.Pop(key)) {
    // Nothing waiting: this is where the program's busy loops hand the tab
    // back to the browser, once per frame.
    RestUntilNextFrame();
    if (!queue_.Pop(key)) return KeyRead::None;
  }
  ++keysTaken_;
  return KeyRead::Key;
}

TimeOfDay WebHost::Now() {
  // Read twice with no keyboard poll's rest between: the program is waiting
  // on the clock alone, so it rests here instead.
  if (!restedSinceClock_) RestUntilNextFrame();
  restedSinceClock_ = false;
  return TimeOfDayAtTick(TicksAtSeconds(nus_web_seconds_since_midnight()));
}

void WebHost::Bell() { nus_web_beep(BELL_HZ, BELL_SECONDS); }

bool WebHost::LessMotionWanted() { return nus_web_less_motion() != 0; }

void WebHost::WriteReport(std::string_view text) {
  nus_web_write_report(text.data(), static_cast<int>(text.size()));
}

void WebHost::RestoreDisplay() {
  if (listening_) {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    listening_ = false;
  }
  nus_web_restore_display();
}

void WebHost::Finish(int status) { nus_web_program_ended(status); }

}  // namespace nus
