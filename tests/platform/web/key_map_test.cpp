// Browser key presses and the PC keys they stand for: the program reacts only
// to the PC's codes, so every key the web page hands on must arrive in the
// form the PC keyboard gave it.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/key_map.h"

namespace nus {
namespace {

enum Mods : unsigned { NONE = 0, CTRL = 1, SHIFT = 2, ALT = 4, META = 8, ALTGR = 16 };

struct Case {
  const char* key;
  const char* code;
  int location;
  unsigned mods;
  int expected;  // -1: nothing delivered; 0..255 one byte; 256 + scan: 0 and scan
  bool prevent;
};

constexpr int NOTHING = -1;
constexpr int S(int scan) { return 256 + scan; }

const Case CASES[] = {
    // Characters as typed, Shift and Caps Lock already applied by the browser.
    {"a", "KeyA", 0, NONE, 'a', false},
    {"A", "KeyA", 0, SHIFT, 'A', false},
    {" ", "Space", 0, NONE, ' ', false},
    {"5", "Digit5", 0, NONE, '5', true},
    {"i", "KeyI", 0, NONE, 'i', true},
    {"R", "KeyR", 0, SHIFT, 'R', true},
    {"c", "KeyC", 0, NONE, 'c', true},
    {"è", "BracketLeft", 0, NONE, 138, false},
    {"à", "Quote", 0, NONE, 133, false},
    {"°", "Quote", 0, SHIFT, 248, false},
    // AltGr: the character typed. Windows reports Ctrl and Alt with it.
    {"€", "KeyE", 0, CTRL | ALT | ALTGR, NOTHING, false},  // not in code page 437
    {"@", "Semicolon", 0, CTRL | ALT | ALTGR, '@', false},
    {"@", "KeyQ", 0, ALTGR, '@', false},
    {"r", "KeyR", 0, CTRL | ALT | ALTGR, 'r', false},  // no AltGr character there
    // Control keys.
    {"Backspace", "Backspace", 0, NONE, 8, true},
    {"Backspace", "Backspace", 0, CTRL, 127, true},
    {"Tab", "Tab", 0, NONE, 9, false},  // also moves to the page's buttons
    {"Tab", "Tab", 0, SHIFT, S(15), false},
    {"Enter", "Enter", 0, NONE, 13, false},
    {"Enter", "NumpadEnter", 3, NONE, 13, false},
    {"Escape", "Escape", 0, NONE, 27, true},
    {"c", "KeyC", 0, CTRL, 3, false},
    {"C", "KeyC", 0, CTRL | SHIFT, 3, false},
    {"с", "KeyC", 0, CTRL, 3, false},             // Cyrillic layout, same key
    {"Pause", "Pause", 0, CTRL, NOTHING, false},  // Ctrl+Break
    {"Cancel", "Pause", 0, CTRL, NOTHING, false},
    // The cursor block.
    {"ArrowUp", "ArrowUp", 0, NONE, S('H'), true},
    {"ArrowDown", "ArrowDown", 0, NONE, S('P'), true},
    {"ArrowLeft", "ArrowLeft", 0, NONE, S('K'), true},
    {"ArrowRight", "ArrowRight", 0, NONE, S('M'), true},
    {"ArrowLeft", "ArrowLeft", 0, CTRL, S(115), true},
    {"ArrowUp", "ArrowUp", 0, ALT, S(152), true},
    {"Home", "Home", 0, NONE, S(71), false},
    {"End", "End", 0, NONE, S(79), false},
    {"PageUp", "PageUp", 0, NONE, S(73), false},
    {"PageDown", "PageDown", 0, NONE, S(81), false},
    {"Insert", "Insert", 0, NONE, S(82), false},
    {"Delete", "Delete", 0, NONE, S(83), false},
    // The keypad: Num Lock on gives digits, off the cursor keys.
    {"8", "Numpad8", 3, NONE, '8', true},
    {"ArrowUp", "Numpad8", 3, NONE, S('H'), true},
    {"Unidentified", "Numpad2", 3, NONE, S('P'), true},
    {"Home", "Numpad7", 3, NONE, S(71), false},
    {"Clear", "Numpad5", 3, NONE, NOTHING, false},
    {".", "NumpadDecimal", 3, NONE, '.', false},
    {"Delete", "NumpadDecimal", 3, NONE, S(83), false},
    {"+", "NumpadAdd", 3, NONE, '+', false},
    {"Enter", "NumpadEnter", 3, ALT, S(166), false},
    // Function keys: the program's as the PC gave them, and the browser's too
    // (F5 reloads, F11 is full screen).
    {"F1", "F1", 0, NONE, S(59), false},
    {"F5", "F5", 0, NONE, S(63), false},
    {"F10", "F10", 0, NONE, S(68), false},
    {"F11", "F11", 0, NONE, S(133), false},
    {"F1", "F1", 0, SHIFT, S(84), false},
    {"F1", "F1", 0, CTRL, S(94), false},
    {"F1", "F1", 0, ALT, S(104), false},
    {"F12", "F12", 0, NONE, S(134), false},
    // The browser's reload and zoom keys reach it.
    {"r", "KeyR", 0, CTRL, 18, false},
    {"-", "Minus", 0, CTRL, 31, false},
    {"=", "Equal", 0, CTRL, NOTHING, false},
    {"+", "Equal", 0, CTRL | SHIFT, NOTHING, false},
    {"+", "NumpadAdd", 3, CTRL, NOTHING, false},
    {"0", "Digit0", 0, CTRL, NOTHING, false},
    // Alt with a letter or digit: 0 and the key's scan code.
    {"a", "KeyA", 0, ALT, S(30), false},
    {"m", "KeyM", 0, ALT, S(50), false},
    {"1", "Digit1", 0, ALT, S(120), false},
    {"0", "Digit0", 0, ALT, S(129), false},
    {"å", "KeyA", 0, ALT, S(30), false},  // a Mac's Option: by the key's place
    // Ctrl with Alt and no AltGr is Alt: Ctrl+Alt+R must not restart.
    {"r", "KeyR", 0, CTRL | ALT, S(19), false},
    {"R", "KeyR", 0, CTRL | ALT | SHIFT, S(19), false},
    {"c", "KeyC", 0, CTRL | ALT, S(46), false},
    {"i", "KeyI", 0, CTRL | ALT, S(23), false},
    {"2", "Digit2", 0, CTRL | ALT, S(121), false},
    {";", "Semicolon", 0, CTRL | ALT, S(39), false},
    {"-", "Minus", 0, CTRL | ALT, S(130), false},
    // Keys the PC delivered nothing for, and the system's own shortcuts.
    {"Shift", "ShiftLeft", 1, SHIFT, NOTHING, false},
    {"Dead", "BracketRight", 0, NONE, NOTHING, false},
    {"CapsLock", "CapsLock", 0, NONE, NOTHING, false},
    {"r", "KeyR", 0, META, NOTHING, false},
};

TEST(WebKeyMap, BrowserKeysArriveInThePcForms) {
  for (const Case& c : CASES) {
    BrowserKey e;
    e.key = c.key;
    e.code = c.code;
    e.location = c.location;
    e.ctrl = c.mods & CTRL;
    e.shift = c.mods & SHIFT;
    e.alt = c.mods & ALT;
    e.meta = c.mods & META;
    e.altGraph = c.mods & ALTGR;
    MappedKey m = MapBrowserKey(e);
    SCOPED_TRACE(std::string(c.key) + " / " + c.code + " mods " + std::to_string(c.mods));
    EXPECT_EQ(m.preventDefault, c.prevent);
    if (c.expected == NOTHING) {
      EXPECT_FALSE(m.deliver);
      continue;
    }
    ASSERT_TRUE(m.deliver);
    KeyCode want = c.expected < 256 ? CharKey(static_cast<uint8_t>(c.expected))
                                    : ScanKey(static_cast<uint8_t>(c.expected - 256));
    EXPECT_EQ(m.key, want) << "got length " << int(m.key.length) << " bytes " << int(m.key.bytes[0])
                           << "," << int(m.key.bytes[1]);
  }
}

// Text given to the page as input (a paste, an input method) is typed as
// the keys of its characters: what the PC would have read had they been
// typed one by one, and nothing for a character it has no key for.
TEST(WebKeyMap, TextArrivesAsTheKeysOfItsCharacters) {
  struct TextCase {
    const char* text;
    const char* typed;  // the bytes delivered, in order
  };
  const TextCase TEXTS[] = {
      {"12.50", "12.50"},
      {"Ir c", "Ir c"},
      {"9\t9\n9\r\x1b", "999"},      // control characters have no key of their own here
      {"\xc3\xa8 \xe2\x82\xac" "1", "\x8a 1"},  // è is in code page 437, € is not
      {"", ""},
      {"7\xff" "8", "7"},  // a malformed sequence ends the text
  };
  for (const TextCase& c : TEXTS) {
    SCOPED_TRACE(c.text);
    std::string typed;
    const char* at = c.text;
    for (MappedKey m; int n = KeyForTextCharacter(at, m); at += n) {
      if (!m.deliver) continue;
      ASSERT_EQ(m.key.length, 1);
      typed += static_cast<char>(m.key.bytes[0]);
    }
    EXPECT_EQ(typed, c.typed);
  }
}

}  // namespace
}  // namespace nus
