// The integer judge of whole cents, on doubles either side of the ones that
// hold them: where a product with 100 lands just off a whole number, at a
// power of two (where the doubles' spacing halves below) and at the reach
// of a cell.
#include "support/exact_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace nus {
namespace {

using test::HoldsUnits;
using test::IsNearestToCents;

double Up(double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); }
double Down(double v) { return std::nextafter(v, -std::numeric_limits<double>::infinity()); }

TEST(ExactUnits, TheStoredDoubleAndNotItsNeighbours) {
  const int64_t cases[] = {1,          28,          29,           57,          50,
                           100,        1250,        12345,        99999999,    1ll << 33,
                           -1,         -28,         -1936269709, (1ll << 33) - 1};
  for (int64_t cents : cases) {
    // A volatile store rounds the quotient to a double wherever it was worked out.
    volatile double stored = static_cast<double>(cents) / 100.0;
    const double v = stored;
    EXPECT_TRUE(IsNearestToCents(v, cents)) << cents;
    EXPECT_FALSE(IsNearestToCents(Up(v), cents)) << cents;
    EXPECT_FALSE(IsNearestToCents(Down(v), cents)) << cents;
    EXPECT_FALSE(IsNearestToCents(v, cents + 1)) << cents;
    EXPECT_FALSE(IsNearestToCents(-v, cents)) << cents;
  }
}

TEST(ExactUnits, PowersOfTwoAndZero) {
  // 0.5, 1 and 2 euro are exact doubles; the one just below each is half as
  // far from it as the one just above.
  for (int64_t cents : {50, 100, 200, 25, 6400}) {
    const double v = static_cast<double>(cents) / 100.0;
    EXPECT_TRUE(IsNearestToCents(v, cents));
    EXPECT_FALSE(IsNearestToCents(Down(v), cents));
    EXPECT_FALSE(IsNearestToCents(Up(v), cents));
  }
  EXPECT_TRUE(IsNearestToCents(0.0, 0));
  EXPECT_TRUE(IsNearestToCents(-0.0, 0));
  EXPECT_FALSE(IsNearestToCents(0.01, 0));
  EXPECT_FALSE(IsNearestToCents(std::numeric_limits<double>::infinity(), 1));
  EXPECT_FALSE(IsNearestToCents(std::nan(""), 1));
  EXPECT_FALSE(IsNearestToCents(1e-300, 1));
}

TEST(ExactUnits, WholeLire) {
  EXPECT_TRUE(HoldsUnits(24203.0, 24203, false));
  EXPECT_FALSE(HoldsUnits(Up(24203.0), 24203, false));
  EXPECT_TRUE(HoldsUnits(-3872539418.0, -3872539418, false));
  EXPECT_TRUE(HoldsUnits(12.5, 1250, true));
}

}  // namespace
}  // namespace nus
