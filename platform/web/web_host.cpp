#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <string_view>

#include "platform/shared/pc/bell_tone.h"
#include "platform/web/key_map.h"

// The page's side, in web_library.js.
extern "C" {
int nus_web_enter_display();
void nus_web_paint(const uint8_t* rgba, int width, int height, int dirtyX, int dirtyY,
                   int dirtyWidth, int dirtyHeight, uint32_t keysTaken);
double nus_web_seconds_since_midnight();
void nus_web_unlock_audio();
void nus_web_beep(double hz, double seconds);
void nus_web_write_report(const char* text, int length);
void nus_web_restore_display();
double nus_web_refreshes();
void nus_web_rest();
void nus_web_key_arrived();
void nus_web_program_ended(int status);
void nus_web_screen_text(const char* text, int length);
void nus_web_announce(const char* text, int length, int again);
double nus_web_monotonic_seconds();
int nus_web_alt_graph();
int nus_web_less_motion();
}

namespace nus {

namespace {

// The pacing clock: the display refreshes seen, one frame each.
long long DisplayRefreshes() { return static_cast<long long>(nus_web_refreshes()); }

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
  WebHost* host = static_cast<WebHost*>(user);
  host->KeyPressed(mapped.deliver);
  if (mapped.deliver) host->TakeKey(mapped.key);
  return mapped.preventDefault;
}

}  // namespace

WebHost::WebHost() : presenter_(FramePacing{1, DisplayRefreshes}) {
  // Keys are collected from the start, so that even the fatal report's wait
  // (when the canvas cannot be had) can be answered.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKeyDown);
  listening_ = true;
  // No character is 0 in a reading, so the first one is handed over.
  std::memset(&pageText_, 0, sizeof pageText_);
}

bool WebHost::EnterDisplay() {
  if (nus_web_enter_display() == 0) return false;
  presenter_.Start();
  return true;
}

void WebHost::Present(const GraphicsSurface& surface) {
  // Painted at the display's next refresh: the browser shows nothing before.
  presenter_.HandOver(surface);
}

void WebHost::KeyPressed(bool forTheProgram) {
  NoteKeyPress(changeDue_, nus_web_monotonic_seconds());
  if (!forTheProgram) ++keysPassedBy_;
}

void WebHost::TakeKey(const KeyCode& key) {
  if (!queue_.Push(key)) Bell();
  nus_web_key_arrived();
}

void WebHost::Paint() {
  if (!presenter_.Handed()) return;
  const FitRect done = presenter_.ShowInto(
      {canvas_.data(), areaWidth_, areaHeight_, areaWidth_ * 4, FitBytes::Rgba});
  nus_web_paint(canvas_.data(), areaWidth_, areaHeight_, done.x, done.y, done.width, done.height,
                keysTaken_);
  UpdateScreenReader();
}

void WebHost::SetArea(int width, int height) {
  if (width <= 0 || height <= 0) width = height = 0;
  areaWidth_ = width;
  areaHeight_ = height;
  canvas_.resize(static_cast<size_t>(width) * height * 4);
  // The resized canvas is blank: the whole picture again, at once, as last
  // painted (before the first frame there is nothing to show yet).
  presenter_.RedrawWhole();
  if (presenter_.AnyShown()) Paint();
}

void WebHost::UpdateScreenReader() {
  const GraphicsSurface& surface = *presenter_.Handed();
  // The presentation's letters change many times a second and mean nothing
  // read one by one: the page says instead that any key ends it, and the
  // text copy starts with the form.
  if (!formSeen_) formSeen_ = FormOnScreen(surface);
  // The text copy changes only when a character does: the work screen's
  // passes repaint the same text, and the flashing address only its colour.
  ReadShadowText(surface, readText_);
  if (formSeen_ && std::memcmp(&readText_, &pageText_, sizeof readText_) != 0) {
    pageText_ = readText_;
    size_t n = FormatScreenText(pageText_, screenText_);
    nus_web_screen_text(screenText_, static_cast<int>(n));
  }
  // The first frame after keys were taken shows their effect.
  // (A key that ends the presentation is said once the form stands.) A key
  // the program never sees (a Shift alone) has cut off the speech all the
  // same: it is a reason to say the change due again.
  const bool keysCame = announcedKeys_ != keysTaken_ || announcedPassedBy_ != keysPassedBy_;
  if (keysCame && FormOnScreen(surface)) {
    announcedKeys_ = keysTaken_;
    announcedPassedBy_ = keysPassedBy_;
    const bool again = changeDue_.owed;
    size_t n = DescribeActiveField(surface, spoken_, announcement_, again);
    if (n > 0) {
      NoteSentence(changeDue_, nus_web_monotonic_seconds(), std::string_view(announcement_, n),
                   spoken_.changeDueSaid);
      nus_web_announce(announcement_, static_cast<int>(n), again ? 1 : 0);
    }
  }
}

bool WebHost::Tap(const char* token) {
  nus_web_unlock_audio();
  // A screen reader speaks the button pressed, which cuts off what it was
  // saying, as a key does.
  NoteKeyPress(changeDue_, nus_web_monotonic_seconds());
  MappedKey mapped = KeyForToken(token);
  if (mapped.deliver) TakeKey(mapped.key);
  return mapped.deliver;
}

int WebHost::TypeText(const char* text) {
  nus_web_unlock_audio();
  // A screen reader speaks the text written into the keys' field, which
  // cuts off what it was saying, as a key does.
  NoteKeyPress(changeDue_, nus_web_monotonic_seconds());
  int typed = 0;
  MappedKey mapped;
  for (int n; (n = KeyForTextCharacter(text, mapped)) != 0; text += n) {
    if (!mapped.deliver) continue;
    if (!queue_.Push(mapped.key)) {
      Bell();
      break;
    }
    ++typed;
  }
  if (typed > 0) nus_web_key_arrived();
  return typed;
}

bool WebHost::TapPicture() {
  // The presentation takes the first key there is; the calculator ignores a
  // space, so one that arrives just after the presentation has ended by
  // another key is lost harmlessly.
  if (keysTaken_ != 0 || queue_.count != 0) return false;
  nus_web_unlock_audio();
  TakeKey(CharKey(' '));
  return true;
}

void WebHost::Rest() {
  // Woken by the display's refresh, the program has made its frame since:
  // it goes on the canvas in that refresh.
  if (presenter_.Due()) Paint();
  // Until a key arrives or the next refresh; the page gets its turn to
  // paint and to deliver keys either way.
  nus_web_rest();
  restedSinceClock_ = true;
}

KeyRead WebHost::ReadKey(KeyCode& key) {
  if (!queue_.Pop(key)) {
    // Nothing waiting: this is where the program's busy loops hand the tab
    // back to the browser, at most once per refresh.
    Rest();
    if (!queue_.Pop(key)) return KeyRead::None;
  }
  ++keysTaken_;
  return KeyRead::Key;
}

TimeOfDay WebHost::Now() {
  // Read twice with no keyboard poll's rest between: the program is waiting
  // on the clock alone, so it rests here instead.
  if (!restedSinceClock_) Rest();
  restedSinceClock_ = false;
  return TimeOfDayAtTick(TicksAtSeconds(nus_web_seconds_since_midnight()));
}

void WebHost::Bell() { nus_web_beep(BELL_HZ, BELL_SECONDS); }

bool WebHost::LessMotionWanted() { return nus_web_less_motion() != 0; }

void WebHost::WriteReport(std::string_view text) {
  nus_web_write_report(text.data(), static_cast<int>(text.size()));
}

void WebHost::RestoreDisplay() {
  presenter_.Stop();
  if (listening_) {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    listening_ = false;
  }
  nus_web_restore_display();
}

void WebHost::Finish(int status) { nus_web_program_ended(status); }

}  // namespace nus
