// The console bell's sound, for the hosts that make it themselves (the window
// and the browser; a terminal rings its own bell): one pitch and one length,
// so the beep sounds the same wherever the program runs.
#pragma once
#include "console/clock.h"

namespace nus {

// The PC speaker's bell: the timer divided by 1331, about 896 Hz, for an
// eighth of a second.
inline constexpr int BELL_TIMER_DIVISOR = 1331;
inline constexpr double BELL_HZ = static_cast<double>(PIT_HZ) / BELL_TIMER_DIVISOR;
inline constexpr double BELL_SECONDS = 0.125;

}  // namespace nus
