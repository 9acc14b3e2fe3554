/*
 * Converts seconds to whole timer ticks and ticks to a time of day, and reads the host's clock
 * once pending drawing is handed over.
 */
#include "console/clock.h"

#include <cmath>

#include "console/host.h"

namespace nus {

int64_t TicksAtSeconds(double secondsSinceMidnight) {
  // The negated test also sends NaN to tick 0.
  if (!(secondsSinceMidnight > 0)) return 0;
  auto ticks = static_cast<int64_t>(std::floor(secondsSinceMidnight * PIT_HZ / TICK_DIVISOR));
  // Midnight wraps: 86400 seconds gives 1573040 ticks, hence 0.
  return ticks % TICKS_PER_DAY;
}

TimeOfDay TimeOfDayAtTick(int64_t ticks) {
  ticks %= TICKS_PER_DAY;
  // The remainder keeps the sign of ticks, so -1 becomes 1573039, the day's last tick.
  if (ticks < 0) ticks += TICKS_PER_DAY;
  // Hundredths since midnight at the start of this tick.
  int64_t hundredths = ticks * TICK_DIVISOR * 100 / PIT_HZ;
  TimeOfDay t;
  t.hundredths = static_cast<int>(hundredths % 100);
  int64_t seconds = hundredths / 100;
  t.seconds = static_cast<int>(seconds % 60);
  t.minutes = static_cast<int>(seconds / 60 % 60);
  t.hours = static_cast<int>(seconds / 3600);
  return t;
}

float ClockSeconds() {
  Host& host = CurrentHost();
  HandOverSurface(host);
  TimeOfDay t = host.Now();
  long double total =
      static_cast<long double>(((t.hours * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths);
  return static_cast<float>(total / 100.0L);
}

}  // namespace nus
