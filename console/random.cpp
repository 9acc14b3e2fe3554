/*
 * Steps a 24-bit state and scales it to a fraction; ResetRandom restarts the same sequence.
 */
#include "console/random.h"

namespace nus {

namespace {

constexpr uint32_t RANDOM_START = 327680;
constexpr uint32_t RANDOM_MULTIPLIER = 16598013;
constexpr uint32_t RANDOM_INCREMENT = 12820163;
constexpr uint32_t RANDOM_MODULUS_MASK = 0xFFFFFF;  // mod 2^24

uint32_t GeneratorState = RANDOM_START;

}  // namespace

float NextRandom() {
  GeneratorState = (GeneratorState * RANDOM_MULTIPLIER + RANDOM_INCREMENT) & RANDOM_MODULUS_MASK;
  // A float holds 24 bits exactly, so even the largest state gives less than 1.
  return static_cast<float>(GeneratorState) / 16777216.0f;
}

void ResetRandom() { GeneratorState = RANDOM_START; }
uint32_t RandomState() { return GeneratorState; }

}  // namespace nus
