// Counts of what a run did, kept by the core and read by the replay tool and
// the tests; nothing in the program decides anything by them.
#pragma once
#include <cstdint>

namespace nus {

struct RunCounters {
  uint64_t frames = 0;  // presentation frames drawn
  uint64_t passes = 0;  // work-screen passes
  uint64_t beeps = 0;
};
extern RunCounters Counters;

}  // namespace nus
