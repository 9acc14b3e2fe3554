/*
 * Checks the icon renderer from the caller's side: the caller hands over size * size bytes, gets
 * one palette index in each, and learns from the result whether the size was taken. One test
 * compares the whole drawing surface before and after, the others look only at the bytes returned.
 */
#include "presentation/icon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "console/text_screen.h"
#include "support/run_script.h"

namespace nus {
namespace {

class IconTest : public test::BlankScreenTest {};

TEST_F(IconTest, LeavesTheScreenAsItWas) {
  SetCursor(1, 1);
  WriteText("NUSTELIGON");
  static GraphicsSurface before;
  std::memcpy(&before, &Surface, sizeof before);
  for (int size : {16, 64, 100, 256}) {
    std::vector<uint8_t> icon(static_cast<size_t>(size * size));
    ASSERT_TRUE(RenderIcon(size, icon.data()));
    EXPECT_EQ(std::memcmp(&before, &Surface, sizeof before), 0) << size;
  }
}

TEST(Icon, DiscsOnBlackInTheBannerColoursAtEverySize) {
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    // 0xFF is not among the allowed colours, so a pixel that RenderIcon leaves unwritten fails the
    // check below.
    std::vector<uint8_t> icon(static_cast<size_t>(size * size), 0xFF);
    ASSERT_TRUE(RenderIcon(size, icon.data())) << size;
    int lit = 0;
    for (uint8_t p : icon) {
      EXPECT_TRUE(p == 0 || (p >= 7 && p <= 10)) << size;
      lit += p != 0;
    }
    // The N's seventeen discs cover a fair share of the square, never all.
    EXPECT_GT(lit, size * size / 8) << size;
    EXPECT_LT(lit, size * size / 2) << size;
    // The same size gives the same picture.
    std::vector<uint8_t> again(icon.size());
    RenderIcon(size, again.data());
    EXPECT_EQ(icon, again) << size;
  }
}

TEST(Icon, RefusesSizesOutsideItsRange) {
  uint8_t out[4] = {1, 2, 3, 4};
  EXPECT_FALSE(RenderIcon(15, out));
  // The buffer holds four bytes, so the refusal has to come before anything is written.
  EXPECT_FALSE(RenderIcon(257, out));
  EXPECT_EQ(out[0], 1);
}

}  // namespace
}  // namespace nus
