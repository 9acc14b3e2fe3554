// The program's random numbers: the original runtime's 24-bit linear
// congruential generator, started from the same seed at every process start.
#pragma once
#include <cstdint>

namespace nus {

// The next number in [0, 1).
float NextRandom();

// The generator's state as at process start (used by tests that start the
// program more than once in one process).
void ResetRandom();
uint32_t RandomState();

}  // namespace nus
