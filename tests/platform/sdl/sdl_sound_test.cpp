// The window's beep, sample for sample: the console bell's pitch (about 896
// Hz, a sign change every 12.3 samples at 22050 a second), its eighth of a
// second, its level and the ramps at its ends. A change to any of them
// changes what the user hears, and must show here.
#ifndef NUS_NO_SDL
#include "platform/sdl/sdl_sound.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nus {
namespace {

TEST(BellTone, Samples) {
  static int16_t tone[BELL_SAMPLES];
  FillBellTone(tone);
  EXPECT_EQ(BELL_RATE, 22050);
  EXPECT_EQ(BELL_SAMPLES, 2756);
  const struct {
    int index;
    int16_t value;
  } pinned[] = {{0, 0},      {1, 136},     {11, 1500},   {12, 1636},   {13, -1772},
                {24, -3272}, {25, 3409},   {43, -5863},  {44, -6000},  {45, -6000},
                {100, 6000}, {1378, 6000}, {2711, 6000}, {2712, 5863}, {2755, 0}};
  for (const auto& p : pinned) EXPECT_EQ(tone[p.index], p.value) << "sample " << p.index;
  int changes = 0, loudest = 0;
  long long weighted = 0;
  for (int i = 0; i < BELL_SAMPLES; ++i) {
    if (i > 0 && (tone[i] < 0) != (tone[i - 1] < 0)) ++changes;
    loudest = std::max(loudest, tone[i] < 0 ? -tone[i] : int{tone[i]});
    weighted += static_cast<long long>(tone[i]) * (i % 7 + 1);
  }
  EXPECT_EQ(changes, 224);  // 896 Hz for 0.125 s: 112 periods, two changes each
  EXPECT_EQ(loudest, 6000);
  EXPECT_EQ(weighted, 24552);  // every sample, in one figure
}

}  // namespace
}  // namespace nus
#endif
