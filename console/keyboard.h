// Keys, the time of day, the random numbers and the beep: the services the
// program takes from its machine besides the screen, in the exact forms it
// relies on.
#pragma once
#include <cstdint>

namespace nus {

// One key poll's result: empty, one byte, or 0 followed by a scan code.
struct KeyCode {
  uint8_t length = 0;
  uint8_t bytes[2] = {0, 0};

  bool Empty() const { return length == 0; }
  friend bool operator==(const KeyCode& a, const KeyCode& b) {
    return a.length == b.length && (a.length < 1 || a.bytes[0] == b.bytes[0]) &&
           (a.length < 2 || a.bytes[1] == b.bytes[1]);
  }
};

inline KeyCode CharKey(uint8_t code) { return KeyCode{1, {code, 0}}; }
inline KeyCode ScanKey(uint8_t scan) { return KeyCode{2, {0, scan}}; }

// PC scan codes of the keys that have no character code.
enum : uint8_t {
  SCAN_F1 = 59, SCAN_F10 = 68, SCAN_HOME = 71, SCAN_UP = 72, SCAN_PGUP = 73,
  SCAN_LEFT = 75, SCAN_RIGHT = 77, SCAN_END = 79, SCAN_DOWN = 80, SCAN_PGDN = 81,
  SCAN_INS = 82, SCAN_DEL = 83,
};

// The type-ahead buffer hosts collect keys in: 15 keys as on the PC, oldest
// out first; a full buffer loses the newest key.
struct KeyQueue {
  static constexpr int CAPACITY = 15;
  KeyCode keys[CAPACITY];
  int head = 0;
  int count = 0;

  bool Push(const KeyCode& key);  // false (key lost) when full
  bool Pop(KeyCode& key);
  void Clear() { head = count = 0; }
};

// Time of day as the PC reports it.
struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

// PC timer: 1193180 / 65536 ticks a second.
inline constexpr int64_t PIT_HZ = 1193180;
inline constexpr int64_t TICK_DIVISOR = 65536;
inline constexpr int64_t TICKS_PER_DAY = 86400 * PIT_HZ / TICK_DIVISOR;  // 1573040
// Whole ticks since midnight at the given seconds since midnight.
int64_t TicksAtSeconds(double secondsSinceMidnight);
// The time of day a PC shows after the given number of ticks since midnight.
TimeOfDay TimeOfDayAtTick(int64_t ticks);

KeyCode PollKey();
float ClockSeconds();
float NextRandom();
void Beep();

// The generator's state as at process start (used by tests that start the
// program more than once in one process).
void ResetRandom();
uint32_t RandomState();

// Counts read by the replay tool and the tests.
struct RunCounters {
  uint64_t frames = 0;  // presentation frames drawn
  uint64_t passes = 0;  // work-screen passes
  uint64_t beeps = 0;
};
extern RunCounters gRunCounters;

}  // namespace nus
