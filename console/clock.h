// The time of day as the PC's timer gives it: whole ticks of 1193180 / 65536
// a second, and the clock reading the program takes from the host.
#pragma once
#include <cstdint>

namespace nus {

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

// Seconds since midnight in hundredths, as a single float. Shows what was
// drawn first.
float ClockSeconds();

}  // namespace nus
