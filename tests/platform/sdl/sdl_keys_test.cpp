// The window's key events as the program receives them: each case is the
// event sequence a desktop delivers for one press (key down, the text it
// types if any, key up) and the key codes that must come out.
#ifndef NUS_NO_SDL
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace nus {

// Readable key codes in failure messages.
void PrintTo(const KeyCode& k, std::ostream* os) {
  *os << "{" << int(k.length) << ":" << int(k.bytes[0]) << "," << int(k.bytes[1]) << "}";
}

namespace {

// Sets the place of the key (scancode) and its meaning in the layout (sym) separately, so a case
// can make them differ: SDL_SCANCODE_Y with SDLK_z is a keyboard with Y and Z exchanged. The
// braces zero the rest of the event, so key.repeat stays 0 even in the key repeat case.
SDL_Event Down(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}
// Carries the scancode only; sym and mod stay zero, so a case must get its keys from the down and
// text events and not from what the release says.
SDL_Event Up(SDL_Scancode scancode) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.scancode = scancode;
  return e;
}
SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the buffer holds; the event was zeroed, so the last byte
  // remains the terminator. A longer text would be cut, perhaps inside a UTF-8 sequence, so the
  // cases keep theirs short.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// One row of the table below. The order of keys counts, and an empty list means that the events
// must produce no key at all.
struct Case {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<KeyCode> keys;
};

// Starts each call with a new translator and an empty queue, so a press that one case leaves half
// finished cannot change the next.
std::vector<KeyCode> Translate(const std::vector<SDL_Event>& events) {
  SdlKeyTranslator translator;
  KeyQueue queue;
  // The whole sequence goes in before the first Pop, as if the program were busy meanwhile. The
  // type-ahead test depends on this: popping after each event would keep the queue from filling.
  for (const SDL_Event& e : events) translator.Feed(e, queue);
  std::vector<KeyCode> out;
  KeyCode k;
  while (queue.Pop(k)) out.push_back(k);
  return out;
}

// A press that types text: down, text, up.
std::vector<SDL_Event> Typed(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, const char* text) {
  // The text comes between the down and the up, as in a real press. When the down has already
  // given a code, this text must not add a second key: Alt+R with the text "r" expects scan code
  // 19 alone.
  return {Down(scancode, sym, mod), Text(text), Up(scancode)};
}
// A press that types nothing (the desktop sends no text, or SDL drops a
// control character).
std::vector<SDL_Event> Pressed(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  // Used where the down event by itself must decide the key, since no text will follow to supply
  // it.
  return {Down(scancode, sym, mod), Up(scancode)};
}

TEST(SdlKeys, EachPressGivesThePcKeyCode) {
  // Typed or Pressed is part of what a row tests. Ctrl+1 comes with text and must still give
  // nothing, while Ctrl+A followed by its release and then the text "b" must give both 1 and "b",
  // so dropping text may not outlast the press that caused it. In the rows for another layout the
  // letter comes from sym and not from the place: SDLK_z on the Y key gives 26 with Ctrl and 44
  // with Alt, the codes of Z.
  const Case cases[] = {
      {"letter", Typed(SDL_SCANCODE_A, SDLK_a, 0, "a"), {CharKey('a')}},
      {"shifted letter", Typed(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A"), {CharKey('A')}},
      {"caps lock", Typed(SDL_SCANCODE_R, SDLK_r, KMOD_CAPS, "R"), {CharKey('R')}},
      {"digit", Typed(SDL_SCANCODE_5, SDLK_5, 0, "5"), {CharKey('5')}},
      {"space", Typed(SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " "), {CharKey(' ')}},
      {"accented letter in code page 437",
       Typed(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0, "\xC3\xA8"),
       {CharKey(138)}},
      {"degree sign",
       Typed(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, KMOD_LSHIFT, "\xC2\xB0"),
       {CharKey(248)}},
      {"character outside code page 437",
       Typed(SDL_SCANCODE_E, SDLK_e, KMOD_RALT, "\xE2\x82\xAC"),
       {}},
      // A dead key (^ on a German keyboard, or on US international) and
      // then a digit: the desktop composes a superscript, or gives both.
      {"digit after a dead key", Typed(SDL_SCANCODE_1, SDLK_1, 0, "\xC2\xB9"), {CharKey('1')}},
      {"digit after a dead key, both given",
       Typed(SDL_SCANCODE_2, SDLK_2, 0, "^2"),
       {CharKey('^'), CharKey('2')}},
      {"AltGr character",
       Typed(SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_RALT, "@"),
       {CharKey('@')}},
      {"backspace", Pressed(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {CharKey(8)}},
      {"escape", Pressed(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {CharKey(27)}},
      {"enter", Pressed(SDL_SCANCODE_RETURN, SDLK_RETURN), {CharKey(13)}},
      {"keypad enter", Pressed(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), {CharKey(13)}},
      {"tab", Pressed(SDL_SCANCODE_TAB, SDLK_TAB), {CharKey(9)}},
      {"shift tab", Pressed(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), {ScanKey(15)}},
      {"ctrl+a", Pressed(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), {CharKey(1)}},
      {"ctrl+c is just 3", Pressed(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL), {CharKey(3)}},
      {"ctrl+z", Pressed(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL), {CharKey(26)}},
      {"ctrl+letter on another layout", Pressed(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL), {CharKey(26)}},
      {"ctrl+digit gives nothing", Typed(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, "1"), {}},
      {"up", Pressed(SDL_SCANCODE_UP, SDLK_UP), {ScanKey(72)}},
      {"down", Pressed(SDL_SCANCODE_DOWN, SDLK_DOWN), {ScanKey(80)}},
      {"left", Pressed(SDL_SCANCODE_LEFT, SDLK_LEFT), {ScanKey(75)}},
      {"right", Pressed(SDL_SCANCODE_RIGHT, SDLK_RIGHT), {ScanKey(77)}},
      {"shifted arrow", Pressed(SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT), {ScanKey(72)}},
      {"ctrl+left", Pressed(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL), {ScanKey(115)}},
      {"home", Pressed(SDL_SCANCODE_HOME, SDLK_HOME), {ScanKey(71)}},
      {"end", Pressed(SDL_SCANCODE_END, SDLK_END), {ScanKey(79)}},
      {"page up", Pressed(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), {ScanKey(73)}},
      {"page down", Pressed(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), {ScanKey(81)}},
      {"insert", Pressed(SDL_SCANCODE_INSERT, SDLK_INSERT), {ScanKey(82)}},
      {"delete", Pressed(SDL_SCANCODE_DELETE, SDLK_DELETE), {ScanKey(83)}},
      {"F1", Pressed(SDL_SCANCODE_F1, SDLK_F1), {ScanKey(59)}},
      {"F10", Pressed(SDL_SCANCODE_F10, SDLK_F10), {ScanKey(68)}},
      {"shift+F1", Pressed(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT), {ScanKey(84)}},
      {"F12", Pressed(SDL_SCANCODE_F12, SDLK_F12), {ScanKey(134)}},
      {"alt+up", Pressed(SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT), {ScanKey(152)}},
      {"keypad 8, num lock off", Pressed(SDL_SCANCODE_KP_8, SDLK_KP_8), {ScanKey(72)}},
      {"keypad 8, num lock on", Typed(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8"), {CharKey('8')}},
      {"keypad 8, num lock on, shift",
       Pressed(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT),
       {ScanKey(72)}},
      {"keypad 3, num lock off", Pressed(SDL_SCANCODE_KP_3, SDLK_KP_3), {ScanKey(81)}},
      {"keypad point, num lock off",
       Pressed(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD),
       {ScanKey(83)}},
      {"keypad 5, num lock off", Pressed(SDL_SCANCODE_KP_5, SDLK_KP_5), {}},
      {"keypad 0, num lock on", Typed(SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, "0"), {CharKey('0')}},
      {"alt+r is not R", Typed(SDL_SCANCODE_R, SDLK_r, KMOD_LALT, "r"), {ScanKey(19)}},
      {"alt+c", Typed(SDL_SCANCODE_C, SDLK_c, KMOD_LALT, "c"), {ScanKey(46)}},
      {"alt+1", Typed(SDL_SCANCODE_1, SDLK_1, KMOD_LALT, "1"), {ScanKey(120)}},
      {"alt+0", Typed(SDL_SCANCODE_0, SDLK_0, KMOD_LALT, "0"), {ScanKey(129)}},
      {"alt+letter on another layout",
       Typed(SDL_SCANCODE_Y, SDLK_z, KMOD_LALT, "z"),
       {ScanKey(44)}},
      {"right alt is AltGr", Typed(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@"), {CharKey('@')}},
      {"AltGr as Windows reports it",
       Typed(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, "@"),
       {CharKey('@')}},
      {"AltGr as the mode key", Typed(SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, "@"), {CharKey('@')}},
      {"ctrl+alt+r is alt+r, not R",
       Pressed(SDL_SCANCODE_R, SDLK_r, KMOD_LCTRL | KMOD_LALT),
       {ScanKey(19)}},
      {"ctrl+alt+c with text",
       Typed(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL | KMOD_LALT, "c"),
       {ScanKey(46)}},
      {"ctrl+alt+digit",
       Typed(SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL | KMOD_LALT, "2"),
       {ScanKey(121)}},
      {"ctrl+alt+punctuation",
       Pressed(SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_LCTRL | KMOD_LALT),
       {ScanKey(39)}},
      {"key repeat",
       {Down(SDL_SCANCODE_7, SDLK_7), Text("7"), Down(SDL_SCANCODE_7, SDLK_7), Text("7"),
        Up(SDL_SCANCODE_7)},
       {CharKey('7'), CharKey('7')}},
      {"text without a key press (input method)", {Text("i")}, {CharKey('i')}},
      {"text after an answered press that typed none",
       {Down(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), Up(SDL_SCANCODE_A), Text("b")},
       {CharKey(1), CharKey('b')}},
      {"several characters in one text", {Text("12")}, {CharKey('1'), CharKey('2')}},
  };
  // EXPECT_EQ lets the remaining rows run after a failure, and the name tells which row it was.
  // The vectors are compared whole, so an extra key fails as surely as a missing one.
  for (const Case& c : cases) EXPECT_EQ(Translate(c.events), c.keys) << c.name;
}

TEST(SdlKeys, TypeAheadKeepsTheFirstFifteen) {
  std::vector<SDL_Event> events;
  // Must stay longer than KeyQueue::CAPACITY, or no press would be turned away and the test would
  // show nothing about a full queue.
  const char* letters = "abcdefghijklmnopq";  // 17 presses
  for (const char* p = letters; *p; ++p) {
    char text[2] = {*p, 0};
    // SDL numbers the letter scancodes in alphabetical order, and the sym of a letter is its
    // lower-case ASCII code. For 'c' the offset is 2, which gives SDL_SCANCODE_C and SDLK_c.
    auto press = Typed(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (*p - 'a')), *p, 0, text);
    // Three events a press, 51 in all. Text has copied the characters into the event, so the local
    // array may go.
    events.insert(events.end(), press.begin(), press.end());
  }
  std::vector<KeyCode> expected;
  // With room for 15 the expected keys run from 'a' to 'o'; 'p' and 'q' are lost. A queue that
  // dropped its oldest keys to make room would begin with 'c' and fail here.
  for (int i = 0; i < KeyQueue::CAPACITY; ++i)
    expected.push_back(CharKey(static_cast<uint8_t>('a' + i)));
  EXPECT_EQ(Translate(events), expected);
}

}  // namespace
}  // namespace nus

#endif
