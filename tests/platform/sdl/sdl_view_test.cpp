// Where the image lands in a window of any size.
#ifndef NUS_NO_SDL
#include "platform/sdl/sdl_view.h"

#include <gtest/gtest.h>

namespace nus {
namespace {

TEST(SdlView, WholeMultipleCentredWithBars) {
  const struct {
    int w, h;
    ViewRect want;
  } cases[] = {
      {640, 480, {1, 0, 0, 640, 480}},       {1280, 960, {2, 0, 0, 1280, 960}},
      {1500, 1000, {2, 110, 20, 1280, 960}}, {1920, 1080, {2, 320, 60, 1280, 960}},
      {2000, 1500, {3, 40, 30, 1920, 1440}}, {1279, 2000, {1, 319, 760, 640, 480}},
      {500, 400, {1, -70, -40, 640, 480}},
  };
  for (const auto& c : cases) {
    ViewRect v = FitView(c.w, c.h);
    EXPECT_EQ(v.scale, c.want.scale) << c.w << "x" << c.h;
    EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
  }
}

TEST(SdlView, StartsAtTwiceWhenTheDesktopHasRoom) {
  EXPECT_EQ(StartingScale(1920, 1050), 2);
  EXPECT_EQ(StartingScale(1280, 960), 2);
  EXPECT_EQ(StartingScale(1279, 1200), 1);
  EXPECT_EQ(StartingScale(1366, 738), 1);
}

}  // namespace
}  // namespace nus
#endif
