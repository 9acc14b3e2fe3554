// The random sequence from process start, as the address colour draws it.
#include <gtest/gtest.h>

#include "console/random.h"

namespace nus {
namespace {

TEST(NextRandom, FirstEightValuesFromProcessStart) {
  ResetRandom();
  const float expected[8] = {0.7055475f, 0.5334240f, 0.5795186f, 0.2895625f,
                             0.3019480f, 0.7747401f, 0.0140176f, 0.7607236f};
  const uint32_t states[8] = {11837123, 8949370,  9722709, 4858052,
                              5065847,  12997982, 235177,  12762824};
  const int colours[8] = {9, 9, 9, 8, 8, 10, 7, 10};
  for (int i = 0; i < 8; ++i) {
    float r = NextRandom();
    EXPECT_EQ(RandomState(), states[i]);
    EXPECT_NEAR(r, expected[i], 5e-8);
    EXPECT_EQ(static_cast<int>(r * 4 + 7), colours[i]);
  }
}

}  // namespace
}  // namespace nus
