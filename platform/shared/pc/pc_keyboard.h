// The PC keyboard's rules in one place: what a physical key gives with Shift,
// Ctrl, Alt and Num Lock, how a typed Unicode character becomes its code page
// 437 byte, and the UTF-8 decoding the hosts' text arrives in. Each host only
// names the physical key its own events stand for; the codes come from here.
#pragma once
#include <cstdint>

#include "console/keys.h"

namespace nus {

// The keys of a PC keyboard, named by their place (a US layout's legends).
// Other: a key that types a character of the layout and has no codes of its
// own here (the keypad's operators, keys a PC keyboard does not have); None:
// no key at all.
// clang-format off
enum class PcKey : uint8_t {
  None,
  Other,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Backquote, Comma,
  Period, Slash,
  Space, Enter, Escape, Backspace, Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPoint, KeypadEnter,
};
// clang-format on

// The letter key for 'a'..'z' or 'A'..'Z', None for anything else.
PcKey LetterKey(char32_t letter);
// The top-row digit key for '0'..'9', None for anything else.
PcKey DigitKey(char32_t digit);

// Modifiers held with a key. alt is the PC's Alt; altGraph is AltGr, the
// layout's third level (the right Alt on most layouts), held with or without
// Ctrl and Alt: a key that types then gives the character the layout puts
// there. Ctrl and Alt together without it are the PC's Ctrl+Alt, and give
// the key's Alt code.
struct PcModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;
  bool numLock = false;
};

// What one press gives the program.
enum class PcGives : uint8_t {
  Nothing,    // the PC delivers no key for this combination
  Code,       // the key code in PcPress::code
  Character,  // the character the layout types (the host's text), as a byte
};

struct PcPress {
  PcGives gives = PcGives::Nothing;
  KeyCode code;
};

// The PC's answer to a press of key with the given modifiers, as the enhanced
// keyboard BIOS reports it (101 keys, 0 and the scan code for keys without a
// character).
PcPress PcKeyPress(PcKey key, PcModifiers modifiers);

// The code page 437 byte a typed Unicode character stands for, 0 when it has
// none. Bytes 1-31 and 127 are never typed characters: on the PC they are
// the control keys (Ctrl with a letter, Enter, Esc, Backspace), which come
// from PcKeyPress.
uint8_t UnicodeToCp437(char32_t character);

// Decodes the UTF-8 character at s; returns its length in bytes, or 0 at the
// end of the string or on a malformed sequence (which then ends the text).
int DecodeUtf8(const char* s, char32_t& out);

}  // namespace nus
