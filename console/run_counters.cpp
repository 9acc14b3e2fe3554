#include "console/run_counters.h"

namespace nus {

RunCounters Counters;

}  // namespace nus
