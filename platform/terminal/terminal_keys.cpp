#include "platform/terminal/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "console/cp437.h"

namespace nus::term {

namespace {

struct ScanOf {
  int curses;
  uint8_t scan;
};

// Cursor and editing keys of both blocks; the keypad's corners come as
// A1/A3/C1/C3 on terminals that tell them apart.
constexpr ScanOf SCANS[] = {
    {KEY_UP, SCAN_UP},     {KEY_DOWN, SCAN_DOWN},  {KEY_LEFT, SCAN_LEFT}, {KEY_RIGHT, SCAN_RIGHT},
    {KEY_HOME, SCAN_HOME}, {KEY_END, SCAN_END},    {KEY_PPAGE, SCAN_PGUP}, {KEY_NPAGE, SCAN_PGDN},
    {KEY_IC, SCAN_INS},    {KEY_DC, SCAN_DEL},     {KEY_A1, SCAN_HOME},   {KEY_A3, SCAN_PGUP},
    {KEY_C1, SCAN_END},    {KEY_C3, SCAN_PGDN},    {KEY_SELECT, SCAN_END}, {KEY_FIND, SCAN_HOME},
};

// PC scan codes of Alt with a letter (a-z) and with a digit (1-9, then 0).
constexpr uint8_t ALT_LETTER_SCANS[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

uint8_t UnicodeToCp437(uint32_t value) {
  if (value >= 1 && value < 128) return static_cast<uint8_t>(value);
  for (int b = 128; b < 256; ++b)
    if (CP437_TO_UNICODE[b] == value) return static_cast<uint8_t>(b);
  if (value == 0xA0) return 255;  // no-break space
  return 0;
}

bool TranslateKey(bool functionKey, uint32_t value, KeyCode& key) {
  if (!functionKey) {
    // Backspace sends DEL on most terminals and ^H on some: both are the
    // PC's Backspace.
    if (value == 127 || value == 8) {
      key = CharKey(8);
      return true;
    }
    const uint8_t byte = UnicodeToCp437(value);
    if (byte == 0) return false;
    key = CharKey(byte);
    return true;
  }
  const int code = static_cast<int>(value);
  if (code == KEY_BACKSPACE) {
    key = CharKey(8);
    return true;
  }
  if (code == KEY_ENTER) {
    key = CharKey(13);
    return true;
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    key = ScanKey(static_cast<uint8_t>(SCAN_F1 + (code - KEY_F(1))));
    return true;
  }
  for (const ScanOf& s : SCANS)
    if (s.curses == code) {
      key = ScanKey(s.scan);
      return true;
    }
  return false;
}

bool AltKey(uint32_t value, KeyCode& key) {
  if (value >= 'A' && value <= 'Z') value += 'a' - 'A';
  if (value >= 'a' && value <= 'z') {
    key = ScanKey(ALT_LETTER_SCANS[value - 'a']);
    return true;
  }
  if (value >= '1' && value <= '9') {
    key = ScanKey(static_cast<uint8_t>(120 + (value - '1')));
    return true;
  }
  if (value == '0') {
    key = ScanKey(129);
    return true;
  }
  return false;
}

}  // namespace nus::term
