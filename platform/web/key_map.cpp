#include "platform/web/key_map.h"

#include <cstring>

#include "platform/shared/pc/pc_keyboard.h"

namespace nus {

namespace {

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The one code point of a UTF-8 string, or 0 when the string is empty, longer
// than one character (a key name such as "Shift") or malformed.
char32_t SingleCodePoint(const char* text) {
  char32_t cp = 0;
  const int length = DecodeUtf8(text, cp);
  return length > 0 && text[length] == 0 ? cp : 0;
}

struct KeyOf {
  const char* name;
  PcKey key;
};

// Named keys by KeyboardEvent.key.
// clang-format off
constexpr KeyOf NAMED_KEYS[] = {
    {"ArrowUp", PcKey::Up},       {"ArrowDown", PcKey::Down},    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home},         {"End", PcKey::End},
    {"PageUp", PcKey::PageUp},    {"PageDown", PcKey::PageDown}, {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},    {"Backspace", PcKey::Backspace}, {"Tab", PcKey::Tab},
    {"Enter", PcKey::Enter},      {"Escape", PcKey::Escape},
};
// clang-format on

// Keys by KeyboardEvent.code, the place on the keyboard: the keypad's, and
// those with Ctrl and Alt codes of their own besides the letters.
// clang-format off
constexpr KeyOf PLACES[] = {
    {"Numpad0", PcKey::Keypad0}, {"Numpad1", PcKey::Keypad1}, {"Numpad2", PcKey::Keypad2},
    {"Numpad3", PcKey::Keypad3}, {"Numpad4", PcKey::Keypad4}, {"Numpad5", PcKey::Keypad5},
    {"Numpad6", PcKey::Keypad6}, {"Numpad7", PcKey::Keypad7}, {"Numpad8", PcKey::Keypad8},
    {"Numpad9", PcKey::Keypad9}, {"NumpadDecimal", PcKey::KeypadPoint},
    {"NumpadEnter", PcKey::KeypadEnter},
    {"Digit1", PcKey::Digit1}, {"Digit2", PcKey::Digit2}, {"Digit3", PcKey::Digit3},
    {"Digit4", PcKey::Digit4}, {"Digit5", PcKey::Digit5}, {"Digit6", PcKey::Digit6},
    {"Digit7", PcKey::Digit7}, {"Digit8", PcKey::Digit8}, {"Digit9", PcKey::Digit9},
    {"Digit0", PcKey::Digit0}, {"Minus", PcKey::Minus},   {"Equal", PcKey::Equals},
    {"BracketLeft", PcKey::LeftBracket}, {"BracketRight", PcKey::RightBracket},
    {"Backslash", PcKey::Backslash},     {"Space", PcKey::Space},
    {"Semicolon", PcKey::Semicolon},     {"Quote", PcKey::Quote},
    {"Backquote", PcKey::Backquote},     {"Comma", PcKey::Comma},
    {"Period", PcKey::Period},           {"Slash", PcKey::Slash},
};
// clang-format on

constexpr int LOCATION_NUMPAD = 3;

PcKey PlaceKey(const char* code) {
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && !code[4])
    return LetterKey(static_cast<char32_t>(code[3]));
  for (const KeyOf& k : PLACES)
    if (Is(code, k.name)) return k.key;
  return PcKey::Other;
}

PcKey FunctionKey(const char* key) {
  if (key[0] != 'F' || key[1] < '1' || key[1] > '9') return PcKey::None;
  int n = 0;
  if (key[2] == 0) n = key[1] - '0';
  if (key[1] == '1' && key[2] >= '0' && key[2] <= '2' && key[3] == 0) n = 10 + key[2] - '0';
  return n ? static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1) : PcKey::None;
}

bool IsArrow(PcKey key) {
  return key == PcKey::Up || key == PcKey::Down || key == PcKey::Left || key == PcKey::Right;
}

bool ProgramUsesCharacter(uint8_t c) {
  return (c >= '0' && c <= '9') || c == 'i' || c == 'I' || c == 'r' || c == 'R' || c == 'c' ||
         c == 'C';
}

MappedKey Nothing(bool prevent = false) { return MappedKey{false, KeyCode{}, prevent}; }

// Which keys the page keeps from the browser: the arrows, the keypad's too
// (they would scroll), Backspace (the browser's "back") and Esc alone; the
// digits and letters the program uses come through the character branch.
// Every other key stays the browser's as well as going to the program,
// which ignores it: F5 and Ctrl+R reload, F11 is full screen, Ctrl with plus,
// minus and 0 zoom, Tab moves to the page's buttons.
bool Kept(PcKey key, const KeyCode& code, const BrowserKey& e) {
  if (IsArrow(key) || key == PcKey::Backspace) return true;
  if (key >= PcKey::Keypad0 && key <= PcKey::KeypadPoint && code.length == 2)
    return code.bytes[1] == SCAN_UP || code.bytes[1] == SCAN_DOWN || code.bytes[1] == SCAN_LEFT ||
           code.bytes[1] == SCAN_RIGHT;
  if (key == PcKey::Escape) return !e.ctrl && !e.alt && !e.shift;
  return false;
}

}  // namespace

MappedKey KeyForToken(const char* token) {
  // The keys the program takes, and nothing else: a page's button can never
  // hand over a key that the keyboard of a till would not have had.
  struct TokenKey {
    const char* token;
    KeyCode key;
  };
  // clang-format off
  static constexpr TokenKey TOKENS[] = {
      {"{UP}", KeyCode{2, {0, SCAN_UP}}},       {"{DOWN}", KeyCode{2, {0, SCAN_DOWN}}},
      {"{LEFT}", KeyCode{2, {0, SCAN_LEFT}}},   {"{RIGHT}", KeyCode{2, {0, SCAN_RIGHT}}},
      {"{BS}", KeyCode{1, {8, 0}}},             {"{ESC}", KeyCode{1, {27, 0}}},
      {"C", KeyCode{1, {'C', 0}}},              {"I", KeyCode{1, {'I', 0}}},
      {"R", KeyCode{1, {'R', 0}}},
  };
  // clang-format on
  if (token[0] >= '0' && token[0] <= '9' && token[1] == 0)
    return MappedKey{true, CharKey(static_cast<uint8_t>(token[0])), false};
  for (const TokenKey& t : TOKENS)
    if (Is(token, t.token)) return MappedKey{true, t.key, false};
  return Nothing();
}

int KeyForTextCharacter(const char* text, MappedKey& mapped) {
  char32_t character = 0;
  const int length = DecodeUtf8(text, character);
  if (length == 0) return 0;
  char one[5] = {};
  std::memcpy(one, text, static_cast<size_t>(length));
  BrowserKey press;
  press.key = one;
  mapped = MapBrowserKey(press);
  return length;
}

MappedKey MapBrowserKey(const BrowserKey& e) {
  // OS and browser shortcuts (Super, Command) are never the program's.
  if (e.meta) return Nothing();

  PcModifiers modifiers;
  modifiers.shift = e.shift;
  modifiers.ctrl = e.ctrl;
  modifiers.alt = e.alt;
  // Browsers on Windows report AltGr as Ctrl and Alt as well; only the
  // AltGraph state tells it from the PC's Ctrl+Alt, which gives Alt codes.
  modifiers.altGraph = e.altGraph;
  const char32_t typed = SingleCodePoint(e.key);
  PcKey key = PcKey::None;
  if (e.location == LOCATION_NUMPAD) {
    // The keypad is told by its physical key, so that whatever name a
    // browser gives a keypad key with Num Lock off, it lands on the PC's
    // code. The browser has applied Num Lock and Shift already: the key
    // types its character exactly when the browser says it does.
    key = PlaceKey(e.code);
    if (key >= PcKey::Keypad0 && key <= PcKey::KeypadPoint) {
      modifiers.shift = false;
      modifiers.numLock = typed != 0;
    } else if (key != PcKey::KeypadEnter) {
      key = PcKey::None;  // the operators: by the character they type
    }
  }
  if (key == PcKey::None) key = FunctionKey(e.key);
  if (key == PcKey::None) {
    for (const KeyOf& k : NAMED_KEYS)
      if (Is(e.key, k.name)) key = k.key;
  }
  if (key == PcKey::None) {
    // Ctrl+Break ("Cancel", "Pause" with Ctrl) delivers nothing, as on the
    // PC; so do the modifier keys, dead keys and every other named key.
    if (typed == 0) return Nothing();
    // A letter is the one the layout types, or the letter of the key's place
    // on a layout without Latin letters.
    key = LetterKey(typed);
    if (key == PcKey::None) key = PlaceKey(e.code);
  }

  const PcPress press = PcKeyPress(key, modifiers);
  if (press.gives != PcGives::Character) {
    const bool kept = Kept(key, press.code, e);
    return press.gives == PcGives::Code ? MappedKey{true, press.code, kept} : Nothing(kept);
  }
  // Plain, with Shift, or with AltGr: the character the browser says was
  // typed, Shift and Caps Lock already applied.
  const uint8_t byte = UnicodeToCp437(typed);
  if (byte == 0) return Nothing();
  return MappedKey{true, CharKey(byte), ProgramUsesCharacter(byte) && !e.ctrl && !e.alt};
}

}  // namespace nus
