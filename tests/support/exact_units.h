// Whether a cell holds exactly its whole cents or lire, decided in integers.
// A test that compared a cell with cents / 100.0 would do its own sum in
// floating point, and some machines carry that at more than double
// precision (the x87 keeps 80 bits in its registers), so the quotient it
// compares is not the double that was stored.
#pragma once
#include <cmath>
#include <cstdint>

namespace nus::test {

// True when value is the double nearest to cents / 100.
inline bool IsNearestToCents(double value, int64_t cents) {
  if (cents == 0) return value == 0.0;
  if (!std::isfinite(value) || value == 0.0 || (value < 0) != (cents < 0)) return false;
  const uint64_t c = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  // |value| = m / 2^k with m a whole number of 53 bits: both steps are exact.
  int e = 0;
  const double fraction = std::frexp(std::fabs(value), &e);
  const auto m = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int k = 53 - e;
  // m / 2^k against c / 100, both times 100 * 2^k; the double's spacing
  // there is 100 units, or 50 below it when m is a power of two.
  if (k < 0 || k > 62 || c >= (UINT64_C(1) << (63 - k))) return false;
  const int64_t over = static_cast<int64_t>(100 * m) - static_cast<int64_t>(c << k);
  const bool powerOfTwo = m == UINT64_C(1) << 52;
  // cents / 100 is never halfway between two doubles (it is either exact or
  // has no end in binary), so nearest means strictly less than half a step.
  return over >= 0 ? over < (powerOfTwo ? 25 : 50) : -over < 50;
}

// True when value is exactly units: of cents when cents, else of lire.
inline bool HoldsUnits(double value, int64_t units, bool cents) {
  return cents ? IsNearestToCents(value, units) : value == static_cast<double>(units);
}

}  // namespace nus::test
