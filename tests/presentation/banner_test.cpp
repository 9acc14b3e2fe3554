// The title banner: the picture it draws, pixel for pixel, its first and last
// discs, what it leaves alone, and that it is drawn the same every time.
#include <gtest/gtest.h>

#include <cstring>

#include "console/host.h"
#include "console/text_screen.h"
#include "presentation/banner.h"
#include "replay/headless_host.h"
#include "support/run_script.h"

namespace nus {
namespace {

class BannerTest : public test::BlankScreenTest {};

// The banner as it should look, worked out apart from the code that draws
// it: the title's letters cell by cell (NUSTELIGON over EURO/LIRE, one disc
// per '#'), the cells' centres on the screen, each disc's colour by its
// diagonal stripe, and the discs painted whole one over the other in the
// order they are drawn (rows top down, each row left to right).
constexpr const char* TITLE[BANNER_ROW_COUNT] = {
    "#...#..#...#..#####..#####..#####..#......#..#####..#####..#...#",
    "#...#..#...#..#........#....#......#......#..#...#..#...#..#...#",
    "##..#..#...#..#........#....#......#......#..#......#...#..##..#",
    "#.#.#..#...#..#####....#....###....#......#..#......#...#..#.#.#",
    "#..##..#...#......#....#....#......#......#..#..##..#...#..#..##",
    "#...#..#...#......#....#....#......#......#..#...#..#...#..#...#",
    "#...#..#####..#####....#....#####..#####..#..#####..#####..#...#",
    "................................................................",
    "...#####..#...#..#####..#####.......#.#......#..#####..#####....",
    "...#......#...#..#...#..#...#......#..#......#..#...#..#........",
    "...#......#...#..#...#..#...#.....#...#......#..#...#..#........",
    "...###....#...#..#####..#...#....#....#......#..#####..####.....",
    "...#......#...#..#..#...#...#...#.....#......#..#..#...#........",
    "...#......#...#..#...#..#...#..#......#......#..#...#..#........",
    "...#####..#####..#...#..#####.#.......#####..#..#...#..#####....",
};
// The rows' centres after rounding; the columns' are 165, 170, ..., 480.
constexpr int ROW_Y[BANNER_ROW_COUNT] = {15, 21, 26, 31, 37, 42, 47, 53,
                                         58, 63, 69, 74, 79, 85, 90};
// A disc of radius 3: its half-width on each row from -3 to +3 (37 pixels).
constexpr int DISC_HALF_WIDTH[7] = {1, 2, 3, 3, 3, 2, 1};

void DrawExpectedBanner(uint8_t (&picture)[SCREEN_HEIGHT][SCREEN_WIDTH], int& discs) {
  std::memset(picture, 0, sizeof picture);
  discs = 0;
  for (int r = 1; r <= BANNER_ROW_COUNT; ++r) {
    for (int c = 1; c <= 64; ++c) {
      if (TITLE[r - 1][c - 1] != '#') continue;
      ++discs;
      const int x = 165 + 5 * (c - 1), y = ROW_Y[r - 1];
      const auto colour = static_cast<uint8_t>((c + r) % 4 + 7);
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -DISC_HALF_WIDTH[dy + 3]; dx <= DISC_HALF_WIDTH[dy + 3]; ++dx)
          picture[y + dy][x + dx] = colour;
    }
  }
}

TEST_F(BannerTest, TheTitleInDiscsPixelForPixel) {
  static uint8_t expected[SCREEN_HEIGHT][SCREEN_WIDTH];
  int discs = 0;
  DrawExpectedBanner(expected, discs);
  // The picture worked out above holds what the title is known to hold:
  // 292 discs, and these many pixels of each colour once they overlap.
  ASSERT_EQ(discs, 292);
  long count[16] = {};
  for (auto& row : expected)
    for (uint8_t p : row) ++count[p];
  ASSERT_EQ(count[7], 2242);
  ASSERT_EQ(count[8], 2236);
  ASSERT_EQ(count[9], 2548);
  ASSERT_EQ(count[10], 2341);

  TitleBanner();
  int wrong = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (Surface.pixels[y][x] != expected[y][x] && ++wrong <= 10) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{Surface.pixels[y][x]}
                      << ", should be " << int{expected[y][x]};
      }
  EXPECT_EQ(wrong, 0);
  // All of it within pixel rows 12-93 and columns 162-483: text rows 1, 13
  // and 14 stay black, for the form below.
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
