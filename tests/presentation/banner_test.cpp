// The title banner: its table, its colours, its extent and that it is drawn
// the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "console/host.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"
#include "presentation/banner.h"
#include "support/run_script.h"

namespace nus {
namespace {

class BannerTest : public test::BlankScreenTest {
 protected:
  static long Count(int colour) {
    long n = 0;
    for (auto& row : Surface.pixels) n += std::count(std::begin(row), std::end(row), colour);
    return n;
  }
};

TEST(BannerRowsTest, MarksTwoHundredNinetyTwoCells) {
  int top = 0, bottom = 0;
  for (int r = 0; r < BANNER_ROW_COUNT; ++r) {
    const std::string_view row = BannerRows[r];
    ASSERT_EQ(row.size(), 64u) << r + 1;
    ASSERT_EQ(row.find_first_not_of("01"), std::string_view::npos) << r + 1;
    (r < 7 ? top : bottom) += static_cast<int>(std::count(row.begin(), row.end(), '1'));
  }
  EXPECT_EQ(top, 155);
  EXPECT_EQ(bottom, 137);
  EXPECT_EQ(std::string_view(BannerRows[7]).find('1'), std::string_view::npos);
}

TEST_F(BannerTest, ColoursAndExtent) {
  TitleBanner();
  EXPECT_EQ(Count(7), 2242);
  EXPECT_EQ(Count(8), 2236);
  EXPECT_EQ(Count(9), 2548);
  EXPECT_EQ(Count(10), 2341);
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (x < 162 || x > 483 || y < 12 || y > 93) {
        ASSERT_EQ(Surface.pixels[y][x], 0) << x << "," << y;
      }
}

TEST_F(BannerTest, FirstAndLastDiscs) {
  TitleBanner();
  for (int i = 162; i <= 168; ++i) EXPECT_EQ(Surface.pixels[15][i], 9) << "x " << i;
  for (int i = 12; i <= 17; ++i) EXPECT_EQ(Surface.pixels[i][165], 9) << "y " << i;
  // The disc of row 2 below it, drawn later, lies over its bottom pixel.
  EXPECT_EQ(Surface.pixels[18][165], 10);
  EXPECT_EQ(Surface.pixels[15][161], 0);
  EXPECT_EQ(Surface.pixels[15][169], 0);
  EXPECT_EQ(Surface.pixels[11][165], 0);
  // Drawn last, the disc at (460, 90) lies whole on top of its neighbours.
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (dx * dx + dy * dy <= 10) {
        EXPECT_EQ(Surface.pixels[90 + dy][460 + dx], 10) << dx << "," << dy;
      }
}

TEST_F(BannerTest, LeavesTheTextCursorAndColour) {
  SetCursor(40, 7);
  SetForeground(3);
  TitleBanner();
  EXPECT_EQ(Screen.cursorRow, 40);
  EXPECT_EQ(Screen.cursorColumn, 7);
  EXPECT_EQ(Screen.foreground, 3);
}

TEST_F(BannerTest, SameAfterRestart) {
  TitleBanner();
  static uint8_t drawn[100][SCREEN_WIDTH];
  std::memcpy(drawn, Surface.pixels, sizeof drawn);
  // The program's own restarts: after the first work screen and after R.
  for (const char* script : {"x", "x12I{DOWN}5RR"}) {
    test::RunScript(script);
    EXPECT_EQ(std::memcmp(drawn, Surface.pixels, sizeof drawn), 0) << script;
  }
}

}  // namespace
}  // namespace nus
