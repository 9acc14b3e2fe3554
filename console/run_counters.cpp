#include "console/run_counters.h"

namespace nus {

RunCounters gRunCounters;

}  // namespace nus
