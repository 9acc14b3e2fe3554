/*
 * Counts each beep before the attached host rings its bell.
 */
#include "console/beep.h"

#include "console/host.h"
#include "console/run_counters.h"

namespace nus {

void Beep() {
  ++Counters.beeps;
  CurrentHost().Bell();
}

}  // namespace nus
