// The window's first size on desktops of every size, with and without --scale.
#ifndef NUS_NO_SDL
#include "platform/sdl/sdl_view.h"

#include <gtest/gtest.h>

namespace nus {
namespace {

TEST(SdlView, FirstWindowFitsTheUsableDesktop) {
  // clang-format off
  const struct { int w, h, requested; WindowStart want; } cases[] = {
      {1920, 1050, 0, {1280, 960, 2}},   // the largest whole scale that fits
      {1280, 960, 0, {1280, 960, 2}},
      {3840, 2100, 0, {2560, 1920, 4}},
      {3840, 2160, 0, {2560, 1920, 4}},
      {2560, 1440, 0, {1920, 1440, 3}},
      {2556, 1416, 0, {1280, 960, 2}},   // 2560 x 1440 less a frame
      {7680, 4320, 0, {5760, 4320, 9}},
      {1279, 1200, 0, {640, 480, 1}},
      {1366, 738, 0, {640, 480, 1}},
      {1920, 1080, 1, {640, 480, 1}},
      {1920, 1080, 2, {1280, 960, 2}},
      {1920, 1080, 3, {1280, 960, 2}},   // 1920 x 1440 would leave the screen
      {1920, 1080, 8, {1280, 960, 2}},
      {3840, 2160, 3, {1920, 1440, 3}},
      {3840, 2160, 8, {2560, 1920, 4}},
      {1366, 738, 3, {640, 480, 1}},
      {640, 400, 0, {532, 399, 0}},      // smaller than once: shrunk to fit
      {640, 400, 2, {532, 399, 0}},
      {320, 240, 0, {320, 240, 0}},
      {640, 480, 0, {640, 480, 1}},
      {0, 0, 0, {640, 480, 1}},          // a desktop that says nothing of its size
  };
  // clang-format on
  for (const auto& c : cases) {
    const WindowStart got = StartingWindow(c.w, c.h, c.requested);
    EXPECT_EQ(got.width, c.want.width) << c.w << "x" << c.h << " --scale " << c.requested;
    EXPECT_EQ(got.height, c.want.height) << c.w << "x" << c.h << " --scale " << c.requested;
    EXPECT_EQ(got.scale, c.want.scale) << c.w << "x" << c.h << " --scale " << c.requested;
  }
}

}  // namespace
}  // namespace nus
#endif
