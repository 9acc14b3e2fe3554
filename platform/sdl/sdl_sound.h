// The window's beep. Finding a sound device means SDL trying its sound
// servers and drivers in turn, and a sound server that has stopped answering
// holds that search for half a minute: so the device is looked for on a
// thread of its own, and the window never waits for it. Until a device is
// open (and for good, when there is none) a beep is silent.
#pragma once
#include <cstdint>

namespace nus {

// The beep's samples: a square wave at the console bell's pitch and length,
// with a short ramp at each end so that the edges do not click.
inline constexpr int BELL_RATE = 22050;
inline constexpr int BELL_SAMPLES = 2756;  // BELL_RATE x BELL_SECONDS
inline constexpr int BELL_RAMP = BELL_RATE / 500;
inline constexpr int16_t BELL_LEVEL = 6000;
void FillBellTone(int16_t (&samples)[BELL_SAMPLES]);

// Starts the search for a sound device, once; never waits.
void StartSound();
// One beep, if a device is open; never waits.
void RingBell();
// Closes the device. A search still under way is waited for a moment, then
// left to end with the process; true when SDL's sound is fully closed, so
// SDL may be shut down.
bool StopSound();

}  // namespace nus
