#include "platform/shared/pc/pc_keyboard.h"

#include <array>

#include "console/cp437.h"

namespace nus {

namespace {

// One form of a key: nothing, a one-byte code, 0 and a scan code, or the
// character the layout types.
struct Form {
  PcGives gives = PcGives::Nothing;
  KeyCode code;
};

constexpr Form NOTHING{};
constexpr Form TEXT{PcGives::Character, {}};
constexpr Form Char(uint8_t byte) { return Form{PcGives::Code, KeyCode{1, {byte, 0}}}; }
constexpr Form Scan(uint8_t scan) { return Form{PcGives::Code, KeyCode{2, {0, scan}}}; }

// A key's forms plain, with Shift, with Ctrl and with Alt. Alt counts before
// Ctrl and Ctrl before Shift, as in the BIOS.
struct Rule {
  Form plain, shift, ctrl, alt;
};

constexpr int KEY_COUNT = static_cast<int>(PcKey::KeypadEnter) + 1;
constexpr int Index(PcKey key) { return static_cast<int>(key); }
constexpr PcKey Nth(PcKey first, int n) { return static_cast<PcKey>(Index(first) + n); }

// Scan codes of the letter keys, A to Z: their places on the keyboard.
constexpr uint8_t LETTER_SCANS[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The cursor and editing keys: plain (Shift gives the same), Ctrl, Alt.
struct CursorCodes {
  PcKey key;
  uint8_t plain, ctrl, alt;
};
constexpr CursorCodes CURSOR_CODES[] = {
    {PcKey::Up, SCAN_UP, 141, 152},       {PcKey::Down, SCAN_DOWN, 145, 160},
    {PcKey::Left, SCAN_LEFT, 115, 155},   {PcKey::Right, SCAN_RIGHT, 116, 157},
    {PcKey::Home, SCAN_HOME, 119, 151},   {PcKey::End, SCAN_END, 117, 159},
    {PcKey::PageUp, SCAN_PGUP, 132, 153}, {PcKey::PageDown, SCAN_PGDN, 118, 161},
    {PcKey::Insert, SCAN_INS, 146, 162},  {PcKey::Delete, SCAN_DEL, 147, 163},
};

// The keypad's keys with Num Lock off: the cursor key of the same place. The
// keypad's 5 has no cursor key and gives nothing but with Ctrl.
constexpr PcKey KEYPAD_CURSOR[] = {
    PcKey::Insert, PcKey::End,   PcKey::Down, PcKey::PageDown, PcKey::Left,
    PcKey::None,   PcKey::Right, PcKey::Home, PcKey::Up,       PcKey::PageUp,
    PcKey::Delete,  // the keypad's point
};
constexpr uint8_t KEYPAD_5_CTRL = 143;

constexpr std::array<Rule, KEY_COUNT> RULES = [] {
  std::array<Rule, KEY_COUNT> r{};
  auto set = [&r](PcKey key, Form plain, Form shift, Form ctrl, Form alt) {
    r[Index(key)] = Rule{plain, shift, ctrl, alt};
  };
  // A key with no codes of its own: Ctrl or Alt alone with it gives nothing.
  set(PcKey::Other, TEXT, TEXT, NOTHING, NOTHING);
  set(PcKey::None, TEXT, TEXT, NOTHING, NOTHING);
  for (int i = 0; i < 26; ++i)
    set(Nth(PcKey::A, i), TEXT, TEXT, Char(static_cast<uint8_t>(1 + i)), Scan(LETTER_SCANS[i]));
  // Alt with 1-9, 0, minus and equals: 120 to 131. Ctrl gives codes only with
  // 2 (the NUL character, which the BIOS reports as 0 and 3) and 6.
  for (int i = 0; i < 10; ++i)
    set(Nth(PcKey::Digit1, i), TEXT, TEXT, NOTHING, Scan(static_cast<uint8_t>(120 + i)));
  r[Index(PcKey::Digit2)].ctrl = Scan(3);
  r[Index(PcKey::Digit6)].ctrl = Char(30);
  set(PcKey::Minus, TEXT, TEXT, Char(31), Scan(130));
  set(PcKey::Equals, TEXT, TEXT, NOTHING, Scan(131));
  set(PcKey::LeftBracket, TEXT, TEXT, Char(27), Scan(26));
  set(PcKey::RightBracket, TEXT, TEXT, Char(29), Scan(27));
  set(PcKey::Backslash, TEXT, TEXT, Char(28), Scan(43));
  // The other punctuation keys have Alt codes only.
  set(PcKey::Semicolon, TEXT, TEXT, NOTHING, Scan(39));
  set(PcKey::Quote, TEXT, TEXT, NOTHING, Scan(40));
  set(PcKey::Backquote, TEXT, TEXT, NOTHING, Scan(41));
  set(PcKey::Comma, TEXT, TEXT, NOTHING, Scan(51));
  set(PcKey::Period, TEXT, TEXT, NOTHING, Scan(52));
  set(PcKey::Slash, TEXT, TEXT, NOTHING, Scan(53));
  set(PcKey::Space, TEXT, TEXT, Char(' '), Char(' '));
  set(PcKey::Enter, Char(13), Char(13), Char(10), Scan(28));
  set(PcKey::KeypadEnter, Char(13), Char(13), Char(10), Scan(166));
  set(PcKey::Escape, Char(27), Char(27), Char(27), Scan(1));
  set(PcKey::Backspace, Char(8), Char(8), Char(127), Scan(14));
  set(PcKey::Tab, Char(9), Scan(15), Scan(148), Scan(165));
  // F1-F10 from 59, 84, 94 and 104; F11 and F12 from 133, 135, 137 and 139.
  for (int i = 0; i < 12; ++i) {
    const int plain = i < 10 ? SCAN_F1 + i : 133 + (i - 10);
    const int shift = i < 10 ? 84 + i : 135 + (i - 10);
    const int ctrl = i < 10 ? 94 + i : 137 + (i - 10);
    const int alt = i < 10 ? 104 + i : 139 + (i - 10);
    set(Nth(PcKey::F1, i), Scan(static_cast<uint8_t>(plain)), Scan(static_cast<uint8_t>(shift)),
        Scan(static_cast<uint8_t>(ctrl)), Scan(static_cast<uint8_t>(alt)));
  }
  for (const CursorCodes& c : CURSOR_CODES)
    set(c.key, Scan(c.plain), Scan(c.plain), Scan(c.ctrl), Scan(c.alt));
  // The keypad as cursor keys; with Alt the PC builds a character from
  // keypad digits, which is left out here.
  for (int i = 0; i < 11; ++i) {
    const PcKey cursor = KEYPAD_CURSOR[i];
    Rule rule{NOTHING, NOTHING, Scan(KEYPAD_5_CTRL), NOTHING};
    if (cursor != PcKey::None) {
      rule.plain = rule.shift = r[Index(cursor)].plain;
      rule.ctrl = r[Index(cursor)].ctrl;
    }
    r[Index(Nth(PcKey::Keypad0, i))] = rule;
  }
  return r;
}();

bool IsKeypadDigitOrPoint(PcKey key) {
  return Index(key) >= Index(PcKey::Keypad0) && Index(key) <= Index(PcKey::KeypadPoint);
}

}  // namespace

PcKey LetterKey(char32_t letter) {
  if (letter >= 'a' && letter <= 'z') return Nth(PcKey::A, static_cast<int>(letter - 'a'));
  if (letter >= 'A' && letter <= 'Z') return Nth(PcKey::A, static_cast<int>(letter - 'A'));
  return PcKey::None;
}

PcKey DigitKey(char32_t digit) {
  if (digit == '0') return PcKey::Digit0;
  if (digit >= '1' && digit <= '9') return Nth(PcKey::Digit1, static_cast<int>(digit - '1'));
  return PcKey::None;
}

PcPress PcKeyPress(PcKey key, PcModifiers m) {
  const Rule& rule = RULES[Index(key)];
  // The keypad types its digits and point when Num Lock is on, or when it is
  // off and Shift is held; Shift with Num Lock on turns them back into cursor
  // keys.
  if (IsKeypadDigitOrPoint(key) && !m.ctrl && !m.alt && m.numLock != m.shift)
    return PcPress{PcGives::Character, {}};
  // AltGr on a key that types: the character the layout puts there. Ctrl
  // and Alt together are not AltGr: Alt counts first, as on the PC, so
  // Ctrl+Alt+R is Alt+R (0, 19).
  if (m.altGraph && rule.plain.gives == PcGives::Character) return PcPress{PcGives::Character, {}};
  const Form& form = m.alt ? rule.alt : m.ctrl ? rule.ctrl : m.shift ? rule.shift : rule.plain;
  return PcPress{form.gives, form.code};
}

uint8_t UnicodeToCp437(char32_t character) {
  if (character >= 32 && character < 127) return static_cast<uint8_t>(character);
  if (character < 128) return 0;
  for (int byte = 128; byte < 256; ++byte)
    if (CP437_TO_UNICODE[byte] == character) return static_cast<uint8_t>(byte);
  return 0;
}

int DecodeUtf8(const char* s, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 == 0) return 0;
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  // 110xxxxx, 1110xxxx, 11110xxx lead two, three and four bytes; a
  // continuation byte or a longer lead cannot start a character.
  const int length = (b0 & 0xE0) == 0xC0   ? 2
                     : (b0 & 0xF0) == 0xE0 ? 3
                     : (b0 & 0xF8) == 0xF0 ? 4
                                           : 0;
  if (length == 0) return 0;
  char32_t value = b0 & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  out = value;
  return length;
}

}  // namespace nus
