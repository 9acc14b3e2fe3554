#include "console/random.h"

namespace nus {

namespace {

constexpr uint32_t RANDOM_START = 327680;
constexpr uint32_t RANDOM_MULTIPLIER = 16598013;
constexpr uint32_t RANDOM_INCREMENT = 12820163;
constexpr uint32_t RANDOM_MODULUS_MASK = 0xFFFFFF;  // mod 2^24

uint32_t gRandomState = RANDOM_START;

}  // namespace

float NextRandom() {
  gRandomState = (gRandomState * RANDOM_MULTIPLIER + RANDOM_INCREMENT) & RANDOM_MODULUS_MASK;
  return static_cast<float>(gRandomState) / 16777216.0f;
}

void ResetRandom() { gRandomState = RANDOM_START; }
uint32_t RandomState() { return gRandomState; }

}  // namespace nus
