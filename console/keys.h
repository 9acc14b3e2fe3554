// Keys as the program reads them: the key code of one poll, the PC's scan
// codes and the arrows among them, the type-ahead buffer hosts keep, and the
// poll itself.
#pragma once
#include <cstdint>

namespace nus {

// One key poll's result: empty, one byte, or 0 followed by a scan code.
struct KeyCode {
  uint8_t length = 0;
  uint8_t bytes[2] = {0, 0};

  constexpr bool Empty() const { return length == 0; }
  friend constexpr bool operator==(const KeyCode& a, const KeyCode& b) {
    return a.length == b.length && (a.length < 1 || a.bytes[0] == b.bytes[0]) &&
           (a.length < 2 || a.bytes[1] == b.bytes[1]);
  }
};

constexpr KeyCode CharKey(uint8_t code) { return KeyCode{1, {code, 0}}; }
constexpr KeyCode ScanKey(uint8_t scan) { return KeyCode{2, {0, scan}}; }

// PC scan codes of the keys that have no character code.
// clang-format off
enum : uint8_t {
  SCAN_F1 = 59, SCAN_F10 = 68, SCAN_HOME = 71, SCAN_UP = 72, SCAN_PGUP = 73,
  SCAN_LEFT = 75, SCAN_RIGHT = 77, SCAN_END = 79, SCAN_DOWN = 80, SCAN_PGDN = 81,
  SCAN_INS = 82, SCAN_DEL = 83,
};
// clang-format on

// curses defines macros of these four names; a file that needs both includes
// this header first (its own header pulls it in) and then means curses' ones.
#if defined(KEY_UP) || defined(KEY_DOWN) || defined(KEY_LEFT) || defined(KEY_RIGHT)
#error "console/keys.h is included after a header that defines KEY_UP and the like as macros"
#endif

// The arrows: 0 followed by "H", "P", "K" or "M".
inline constexpr KeyCode KEY_UP = ScanKey(SCAN_UP);
inline constexpr KeyCode KEY_DOWN = ScanKey(SCAN_DOWN);
inline constexpr KeyCode KEY_LEFT = ScanKey(SCAN_LEFT);
inline constexpr KeyCode KEY_RIGHT = ScanKey(SCAN_RIGHT);
static_assert(KEY_UP.bytes[1] == 'H' && KEY_DOWN.bytes[1] == 'P' && KEY_LEFT.bytes[1] == 'K' &&
              KEY_RIGHT.bytes[1] == 'M');

// The type-ahead buffer hosts collect keys in: 15 keys as on the PC, oldest
// out first; a full buffer loses the newest key.
struct KeyQueue {
  static constexpr int CAPACITY = 15;
  KeyCode keys[CAPACITY];
  int head = 0;
  int count = 0;
  // Keys lost to a full queue so far: the PC beeps for each, and so do the
  // hosts that collect keys here.
  unsigned lost = 0;

  bool Push(const KeyCode& key);  // false (key lost) when full
  bool Pop(KeyCode& key);
};

// One poll that never waits: an empty KeyCode when no key waits. Shows what
// was drawn first; the end of redirected input ends the program from here.
KeyCode PollKey();

}  // namespace nus
