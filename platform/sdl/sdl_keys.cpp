#include "platform/sdl/sdl_keys.h"

#include "console/cp437.h"

namespace nus {

namespace {

// Scan codes of a key without a character: plain, with Shift, Ctrl and Alt.
// 0: the PC gives nothing for that combination.
struct ScanRow {
  SDL_Scancode key;
  uint8_t plain, shift, ctrl, alt;
};

constexpr ScanRow GREY_KEYS[] = {
    {SDL_SCANCODE_UP, 72, 72, 141, 152},       {SDL_SCANCODE_DOWN, 80, 80, 145, 160},
    {SDL_SCANCODE_LEFT, 75, 75, 115, 155},     {SDL_SCANCODE_RIGHT, 77, 77, 116, 157},
    {SDL_SCANCODE_HOME, 71, 71, 119, 151},     {SDL_SCANCODE_END, 79, 79, 117, 159},
    {SDL_SCANCODE_PAGEUP, 73, 73, 132, 153},   {SDL_SCANCODE_PAGEDOWN, 81, 81, 118, 161},
    {SDL_SCANCODE_INSERT, 82, 82, 146, 162},   {SDL_SCANCODE_DELETE, 83, 83, 147, 163},
    {SDL_SCANCODE_F1, 59, 84, 94, 104},        {SDL_SCANCODE_F2, 60, 85, 95, 105},
    {SDL_SCANCODE_F3, 61, 86, 96, 106},        {SDL_SCANCODE_F4, 62, 87, 97, 107},
    {SDL_SCANCODE_F5, 63, 88, 98, 108},        {SDL_SCANCODE_F6, 64, 89, 99, 109},
    {SDL_SCANCODE_F7, 65, 90, 100, 110},       {SDL_SCANCODE_F8, 66, 91, 101, 111},
    {SDL_SCANCODE_F9, 67, 92, 102, 112},       {SDL_SCANCODE_F10, 68, 93, 103, 113},
};

// The keypad's cursor keys (Num Lock off): the same codes as the grey block
// plain and with Ctrl; with Alt the PC builds a character from keypad digits,
// which this host leaves out.
constexpr ScanRow KEYPAD_KEYS[] = {
    {SDL_SCANCODE_KP_8, 72, 72, 141, 0},  {SDL_SCANCODE_KP_2, 80, 80, 145, 0},
    {SDL_SCANCODE_KP_4, 75, 75, 115, 0},  {SDL_SCANCODE_KP_6, 77, 77, 116, 0},
    {SDL_SCANCODE_KP_7, 71, 71, 119, 0},  {SDL_SCANCODE_KP_1, 79, 79, 117, 0},
    {SDL_SCANCODE_KP_9, 73, 73, 132, 0},  {SDL_SCANCODE_KP_3, 81, 81, 118, 0},
    {SDL_SCANCODE_KP_0, 82, 82, 146, 0},  {SDL_SCANCODE_KP_PERIOD, 83, 83, 147, 0},
    {SDL_SCANCODE_KP_5, 0, 0, 143, 0},
};

// Alt with a letter or digit: 0 + the scan code of the key's place on the
// keyboard (SDL's scan codes are places too, so the layout does not matter).
uint8_t AltScan(SDL_Scancode key) {
  static constexpr uint8_t LETTERS[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return LETTERS[key - SDL_SCANCODE_A];
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) return static_cast<uint8_t>(120 + (key - SDL_SCANCODE_1));
  if (key == SDL_SCANCODE_0) return 129;
  if (key == SDL_SCANCODE_MINUS) return 130;
  if (key == SDL_SCANCODE_EQUALS) return 131;
  return 0;
}

uint8_t Pick(const ScanRow& row, bool shift, bool ctrl, bool alt) {
  if (alt) return row.alt;
  if (ctrl) return row.ctrl;
  return shift ? row.shift : row.plain;
}

bool IsKeypadDigit(SDL_Scancode key) {
  return (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_0) || key == SDL_SCANCODE_KP_PERIOD;
}

// What one key press gives, apart from its text. Returns true when the press
// is answered here (with a key, or with nothing as on the PC), so its text
// must not count as well.
bool KeyDown(const SDL_Keysym& sym, KeyQueue& queue) {
  const SDL_Scancode key = sym.scancode;
  const bool shift = (sym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (sym.mod & KMOD_CTRL) != 0;
  // The right Alt is AltGr on most layouts: its characters come as text.
  const bool alt = (sym.mod & KMOD_LALT) != 0;
  const bool numLock = (sym.mod & KMOD_NUM) != 0;

  auto push = [&](KeyCode code) {
    queue.Push(code);
    return true;
  };
  auto scan = [&](uint8_t code) { return code ? push(ScanKey(code)) : true; };

  switch (key) {
    case SDL_SCANCODE_ESCAPE: return push(CharKey(27));
    case SDL_SCANCODE_BACKSPACE: return push(CharKey(ctrl ? 127 : 8));
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return push(CharKey(ctrl ? 10 : 13));
    case SDL_SCANCODE_TAB: return ctrl || alt ? true : push(shift ? ScanKey(15) : CharKey(9));
    default: break;
  }
  for (const ScanRow& row : GREY_KEYS)
    if (row.key == key) return scan(Pick(row, shift, ctrl, alt));
  // Keypad digits type digits when Num Lock is on and Shift is not held (Shift
  // turns them back into cursor keys, as on the PC); the digit comes as text.
  if (IsKeypadDigit(key) && !(numLock != shift && !ctrl && !alt)) {
    for (const ScanRow& row : KEYPAD_KEYS)
      if (row.key == key) return scan(Pick(row, false, ctrl, alt));
  }
  if (ctrl && !alt) {
    // Ctrl with a letter is its control code (Ctrl+C is just 3); Ctrl with
    // anything else gives nothing this program could see.
    if (sym.sym >= SDLK_a && sym.sym <= SDLK_z) return push(CharKey(static_cast<uint8_t>(sym.sym - SDLK_a + 1)));
    return true;
  }
  if (alt && !ctrl) return scan(AltScan(key));
  return false;
}

// Decodes one UTF-8 character; returns its length, 0 at the end or on a bad
// sequence (which then ends the text).
int DecodeUtf8(const char* s, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 == 0) return 0;
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  int length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (length == 0) return 0;
  char32_t value = b0 & (0x3F >> (length - 1));
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  out = value;
  return length;
}

}  // namespace

uint8_t UnicodeToCp437(char32_t character) {
  if (character >= 32 && character < 127) return static_cast<uint8_t>(character);
  for (int byte = 128; byte < 256; ++byte)
    if (CP437_TO_UNICODE[byte] == character) return static_cast<uint8_t>(byte);
  return 0;
}

void SdlKeyTranslator::Feed(const SDL_Event& event, KeyQueue& queue) {
  switch (event.type) {
    case SDL_KEYDOWN:
      swallowText = KeyDown(event.key.keysym, queue);
      break;
    case SDL_KEYUP:
      swallowText = false;
      break;
    case SDL_TEXTINPUT: {
      if (swallowText) {
        swallowText = false;
        break;
      }
      const char* text = event.text.text;
      char32_t character = 0;
      while (int length = DecodeUtf8(text, character)) {
        text += length;
        if (uint8_t byte = UnicodeToCp437(character)) queue.Push(CharKey(byte));
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace nus
