#include "console/beep.h"

#include "console/host.h"
#include "console/run_counters.h"

namespace nus {

void Beep() {
  ++gRunCounters.beeps;
  CurrentHost().Bell();
}

}  // namespace nus
