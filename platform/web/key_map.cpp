#include "platform/web/key_map.h"

#include <cstring>

#include "console/cp437.h"

namespace nus {

namespace {

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The one code point of a UTF-8 string, or 0 when the string is empty, longer
// than one character (a key name such as "Shift") or malformed.
char32_t SingleCodePoint(const char* text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  if (s[0] == 0) return 0;
  char32_t cp;
  int extra;
  if (s[0] < 0x80) {
    cp = s[0];
    extra = 0;
  } else if ((s[0] & 0xE0) == 0xC0) {
    cp = s[0] & 0x1F;
    extra = 1;
  } else if ((s[0] & 0xF0) == 0xE0) {
    cp = s[0] & 0x0F;
    extra = 2;
  } else if ((s[0] & 0xF8) == 0xF0) {
    cp = s[0] & 0x07;
    extra = 3;
  } else {
    return 0;
  }
  for (int i = 1; i <= extra; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  return s[extra + 1] == 0 ? cp : 0;
}

// Scan codes of the letter keys by their place on the keyboard, A to Z.
constexpr uint8_t LETTER_SCAN[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The cursor block: plain scan code and the one Ctrl gives.
struct CursorKey {
  const char* name;
  uint8_t plain, withCtrl;
};
constexpr CursorKey CURSOR_KEYS[] = {
    {"ArrowUp", SCAN_UP, 141},     {"ArrowDown", SCAN_DOWN, 145}, {"ArrowLeft", SCAN_LEFT, 115},
    {"ArrowRight", SCAN_RIGHT, 116}, {"Home", SCAN_HOME, 119},    {"End", SCAN_END, 117},
    {"PageUp", SCAN_PGUP, 132},    {"PageDown", SCAN_PGDN, 118},  {"Insert", SCAN_INS, 146},
    {"Delete", SCAN_DEL, 147},
};

// The keypad's digit keys with Num Lock off, by code: the cursor key each
// stands for (0 for keypad 5, which then gives nothing).
struct KeypadKey {
  const char* code;
  uint8_t cursorScan;
};
constexpr KeypadKey KEYPAD_KEYS[] = {
    {"Numpad0", SCAN_INS},  {"Numpad1", SCAN_END},  {"Numpad2", SCAN_DOWN},
    {"Numpad3", SCAN_PGDN}, {"Numpad4", SCAN_LEFT}, {"Numpad5", 0},
    {"Numpad6", SCAN_RIGHT}, {"Numpad7", SCAN_HOME}, {"Numpad8", SCAN_UP},
    {"Numpad9", SCAN_PGUP}, {"NumpadDecimal", SCAN_DEL},
};

constexpr int LOCATION_NUMPAD = 3;

MappedKey Char(uint8_t code, bool prevent) { return MappedKey{true, CharKey(code), prevent}; }
MappedKey Scan(uint8_t scan, bool prevent) { return MappedKey{true, ScanKey(scan), prevent}; }
MappedKey Nothing(bool prevent = false) { return MappedKey{false, KeyCode{}, prevent}; }

// F1-F10 and F11, F12 (as on the 101-key keyboard), with Shift, Ctrl or Alt.
MappedKey FunctionKey(int n, const BrowserKey& e) {
  uint8_t scan;
  if (n <= 10) {
    int base = e.alt ? 104 : e.ctrl ? 94 : e.shift ? 84 : SCAN_F1;
    scan = static_cast<uint8_t>(base + n - 1);
  } else {
    int base = e.alt ? 139 : e.ctrl ? 137 : e.shift ? 135 : 133;
    scan = static_cast<uint8_t>(base + n - 11);
  }
  // F-keys are always kept from the browser (F1 help, F5 reload, F11 full
  // screen would otherwise act behind the program's back).
  return Scan(scan, true);
}

int FunctionKeyNumber(const char* key) {
  if (key[0] != 'F' || key[1] < '1' || key[1] > '9') return 0;
  if (key[2] == 0) return key[1] - '0';
  if (key[1] == '1' && key[2] >= '0' && key[2] <= '2' && key[3] == 0) return 10 + key[2] - '0';
  return 0;
}

bool ProgramUsesCharacter(uint8_t c) {
  return (c >= '0' && c <= '9') || c == 'i' || c == 'I' || c == 'r' || c == 'R' || c == 'c' ||
         c == 'C';
}

MappedKey CharacterKey(char32_t cp, const BrowserKey& e) {
  if (e.ctrl && !e.alt) {
    char32_t letter = cp;
    if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    if (letter >= 'a' && letter <= 'z') return Char(static_cast<uint8_t>(letter - 'a' + 1), false);
    // A layout without Latin letters still has the key in the letter's place.
    if (std::strncmp(e.code, "Key", 3) == 0 && e.code[3] >= 'A' && e.code[3] <= 'Z' && !e.code[4])
      return Char(static_cast<uint8_t>(e.code[3] - 'A' + 1), false);
    if (cp == '[') return Char(27, false);
    if (cp == '\\') return Char(28, false);
    if (cp == ']') return Char(29, false);
    if (cp == ' ') return Char(' ', false);
    return Nothing();
  }
  if (e.alt && !e.ctrl) {
    // Alt with a letter or a digit is 0 and a scan code, by the key's place.
    if (std::strncmp(e.code, "Key", 3) == 0 && e.code[3] >= 'A' && e.code[3] <= 'Z' && !e.code[4])
      return Scan(LETTER_SCAN[e.code[3] - 'A'], false);
    if (std::strncmp(e.code, "Digit", 5) == 0 && e.code[5] >= '0' && e.code[5] <= '9' && !e.code[6])
      return Scan(static_cast<uint8_t>(e.code[5] == '0' ? 129 : 120 + e.code[5] - '1'), false);
    if (Is(e.code, "Minus")) return Scan(130, false);
    if (Is(e.code, "Equal")) return Scan(131, false);
    return Nothing();
  }
  // Plain, with Shift, or with AltGr (Ctrl and Alt together): the character
  // the browser says was typed, Shift and Caps Lock already applied.
  uint8_t byte = Cp437ByteOf(cp);
  if (byte == 0) return Nothing();
  return Char(byte, ProgramUsesCharacter(byte) && !e.ctrl && !e.alt);
}

}  // namespace

uint8_t Cp437ByteOf(char32_t character) {
  if (character >= 32 && character <= 126) return static_cast<uint8_t>(character);
  if (character < 128) return 0;
  for (int b = 128; b < 256; ++b)
    if (CP437_TO_UNICODE[b] == character) return static_cast<uint8_t>(b);
  return 0;
}

MappedKey KeyForToken(const char* token) {
  // The keys the program takes, and nothing else: a page's button can never
  // hand over a key that the keyboard of a till would not have had.
  struct TokenKey {
    const char* token;
    KeyCode key;
  };
  static constexpr TokenKey TOKENS[] = {
      {"{UP}", KeyCode{2, {0, SCAN_UP}}},       {"{DOWN}", KeyCode{2, {0, SCAN_DOWN}}},
      {"{LEFT}", KeyCode{2, {0, SCAN_LEFT}}},   {"{RIGHT}", KeyCode{2, {0, SCAN_RIGHT}}},
      {"{BS}", KeyCode{1, {8, 0}}},             {"{ESC}", KeyCode{1, {27, 0}}},
      {"C", KeyCode{1, {'C', 0}}},              {"I", KeyCode{1, {'I', 0}}},
      {"R", KeyCode{1, {'R', 0}}},
  };
  if (token[0] >= '0' && token[0] <= '9' && token[1] == 0)
    return Char(static_cast<uint8_t>(token[0]), false);
  for (const TokenKey& t : TOKENS)
    if (Is(token, t.token)) return MappedKey{true, t.key, false};
  return Nothing();
}

MappedKey MapBrowserKey(const BrowserKey& e) {
  // OS and browser shortcuts (Super, Command) are never the program's.
  if (e.meta) return Nothing();

  // The keypad's digit keys: Num Lock on gives the digit (the browser's key
  // is then the character), off gives the cursor key of the same place. The
  // decision is made from the physical key so that whatever name a browser
  // gives a keypad key with Num Lock off, it lands on the PC's code.
  if (e.location == LOCATION_NUMPAD) {
    for (const KeypadKey& k : KEYPAD_KEYS) {
      if (!Is(e.code, k.code)) continue;
      char32_t cp = SingleCodePoint(e.key);
      if (cp != 0) return CharacterKey(cp, e);
      if (k.cursorScan == 0 || e.alt) return Nothing();
      bool arrow = k.cursorScan == SCAN_UP || k.cursorScan == SCAN_DOWN ||
                   k.cursorScan == SCAN_LEFT || k.cursorScan == SCAN_RIGHT;
      if (e.ctrl) {
        for (const CursorKey& c : CURSOR_KEYS)
          if (c.plain == k.cursorScan) return Scan(c.withCtrl, arrow);
      }
      return Scan(k.cursorScan, arrow);
    }
  }

  const char* key = e.key;
  if (int n = FunctionKeyNumber(key)) return FunctionKey(n, e);

  for (const CursorKey& c : CURSOR_KEYS) {
    if (!Is(key, c.name)) continue;
    bool arrow = c.plain == SCAN_UP || c.plain == SCAN_DOWN || c.plain == SCAN_LEFT ||
                 c.plain == SCAN_RIGHT;
    if (e.alt) return Nothing(arrow);
    return Scan(e.ctrl ? c.withCtrl : c.plain, arrow);
  }

  if (Is(key, "Backspace")) {
    if (e.alt) return Nothing(true);
    return Char(e.ctrl ? 127 : 8, true);  // the browser's "back" is kept from it
  }
  if (Is(key, "Tab")) {
    if (e.ctrl || e.alt) return Nothing();  // tab and window switching stay the browser's
    return e.shift ? Scan(15, true) : Char(9, true);
  }
  if (Is(key, "Enter")) {
    if (e.alt) return Nothing();
    return Char(e.ctrl ? 10 : 13, false);
  }
  if (Is(key, "Escape")) return Char(27, !e.ctrl && !e.alt && !e.shift);

  // Ctrl+Break ("Cancel", "Pause" with Ctrl) delivers nothing, as on the PC;
  // so do the modifier keys, dead keys and every other named key.
  char32_t cp = SingleCodePoint(key);
  if (cp == 0) return Nothing();
  return CharacterKey(cp, e);
}

}  // namespace nus
