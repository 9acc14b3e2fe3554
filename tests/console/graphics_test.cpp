// The exact pixels of lines, circles and fills: rounding, clipping, the
// early-stepping line walk, the octant circle and the run-based fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "console/graphics.h"
#include "console/host.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"
#include "support/run_script.h"

namespace nus {
namespace {

using Pixel = std::pair<int, int>;  // x, y
using Pixels = std::vector<Pixel>;

class GraphicsTest : public test::BlankScreenTest {
 protected:
  // Every pixel that is not black, sorted by x then y.
  static Pixels Lit() {
    Pixels p;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x)
        if (Surface.pixels[y][x] != 0) p.emplace_back(x, y);
    std::sort(p.begin(), p.end());
    return p;
  }
  static long Count(int colour) {
    long n = 0;
    for (auto& row : Surface.pixels) n += std::count(std::begin(row), std::end(row), colour);
    return n;
  }
  static Pixels Sorted(Pixels p) {
    std::sort(p.begin(), p.end());
    return p;
  }
};

struct LineCase {
  const char* name;
  float x1, y1, x2, y2;
  Pixels expected;
};

TEST_F(GraphicsTest, LinesSetExactlyTheirPixels) {
  const LineCase cases[] = {
      {"same pixel after rounding", 10.2f, 20.4f, 9.8f, 19.6f, {{10, 20}}},
      {"steps a quarter pixel early", 0, 0, 4, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"same line drawn backwards", 4, 1, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"steep", 0, 0, 1, 4, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {"steep upwards", 0, 4, 1, 0, {{0, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}}},
      {"diagonal counts as steep", 5, 5, 8, 8, {{5, 5}, {6, 6}, {7, 7}, {8, 8}}},
      {"100.5 rounds to 100", 100.5f, 7, 100.5f, 7, {{100, 7}}},
      {"101.5 rounds to 102", 101.5f, 7, 101.5f, 7, {{102, 7}}},
      {"wholly left and above", -50, -10, -5, -100, {}},
      {"wholly right", 700, 10, 800, 400, {}},
      {"wholly below, crossing x", -20, 500, 900, 600, {}},
      // Clipped onto x = 0 at y = R(9 / 8) = 1; the unclipped walk would
      // put (3, 3) where the clipped one puts (3, 2).
      {"clip rounds the moved end", -3, 0, 5, 3, {{0, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
      {"clip the second end", 5, 3, -3, 0, {{0, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
      {"clip corner", -10, -10, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 0, 5, 5, {}},
      {"beyond any pixel range", 1e12f, 0, 0, 0, {}},
  };
  for (const LineCase& c : cases) {
    ClearScreen();
    DrawLine(c.x1, c.y1, c.x2, c.y2, 14);
    EXPECT_EQ(Lit(), Sorted(c.expected)) << c.name;
    EXPECT_EQ(Count(14), static_cast<long>(c.expected.size())) << c.name;
  }
}

TEST_F(GraphicsTest, LineAcrossTheScreenSetsOnlyItsRow) {
  const float ends[][4] = {{-100, 240, 700, 240}, {700, 240, -100, 240}, {-1e6f, 240, 1e6f, 240}};
  for (const auto& e : ends) {
    ClearScreen();
    DrawLine(e[0], e[1], e[2], e[3], 9);
    EXPECT_EQ(Count(9), 640);
    for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(Surface.pixels[240][x], 9);
  }
}

TEST_F(GraphicsTest, LineBeyondSixteenBitsShowsItsVisiblePart) {
  // Both ends far outside: clipped to (0, 0) and (639, 479), one per column.
  DrawLine(-40000, -30000, 40000, 30000, 10);
  EXPECT_EQ(Count(10), 640);
  EXPECT_EQ(Surface.pixels[0][0], 10);
  EXPECT_EQ(Surface.pixels[479][639], 10);
}

TEST_F(GraphicsTest, RedrawingALineInBlackRemovesIt) {
  DrawLine(12.7f, 400.2f, 611.4f, 33.9f, 14);
  DrawLine(-300, 10, 900, 470, 14);
  DrawLine(12.7f, 400.2f, 611.4f, 33.9f, 0);
  DrawLine(-300, 10, 900, 470, 0);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(GraphicsTest, RadiusThreeRingAndDisc) {
  DrawCircle(100, 100, 3, 9);
  Pixels ring;
  const int offsets[][2] = {{0, 3}, {1, 3}, {2, 2}, {3, 1}, {3, 0}};
  for (const auto& o : offsets)
    for (int sx : {-1, 1})
      for (int sy : {-1, 1})
        for (int swap : {0, 1}) {
          int dx = sx * o[swap], dy = sy * o[1 - swap];
          if (std::find(ring.begin(), ring.end(), Pixel{100 + dx, 100 + dy}) == ring.end())
            ring.emplace_back(100 + dx, 100 + dy);
        }
  ASSERT_EQ(ring.size(), 16u);
  EXPECT_EQ(Lit(), Sorted(ring));

  FloodFill(100, 100, 9);
  Pixels disc;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (dx * dx + dy * dy <= 10) disc.emplace_back(100 + dx, 100 + dy);
  ASSERT_EQ(disc.size(), 37u);
  EXPECT_EQ(Lit(), Sorted(disc));

  FloodFill(100, 100, 9);  // the seed already has the border colour
  EXPECT_EQ(Lit(), Sorted(disc));
}

TEST_F(GraphicsTest, RadiusRoundsHalfToEven) {
  DrawCircle(50, 50, 2, 7);
  const Pixels two = Lit();
  EXPECT_EQ(two.size(), 12u);
  ClearScreen();
  DrawCircle(50, 50, 2.5f, 7);
  EXPECT_EQ(Lit(), two);
  ClearScreen();
  DrawCircle(50, 50, 3, 7);
  const Pixels three = Lit();
  ClearScreen();
  DrawCircle(50, 50, 2.6f, 7);
  EXPECT_EQ(Lit(), three);
  ClearScreen();
  DrawCircle(50.5f, 49.5f, 0, 7);
  EXPECT_EQ(Lit(), (Pixels{{50, 50}}));
}

TEST_F(GraphicsTest, CircleOverTheEdgeKeepsOnlyItsOnScreenPixels) {
  DrawCircle(0, 0, 3, 7);
  EXPECT_EQ(Lit(), (Pixels{{0, 3}, {1, 3}, {2, 2}, {3, 0}, {3, 1}}));
  ClearScreen();
  DrawCircle(639, 479, 3, 7);
  EXPECT_EQ(Lit(), (Pixels{{636, 478}, {636, 479}, {637, 477}, {638, 476}, {639, 476}}));
  ClearScreen();
  DrawCircle(320, 240, -4, 7);
  DrawCircle(40000, 240, 3, 7);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(GraphicsTest, FillWithOwnBorderPassesOverFillColouredPixels) {
  // A box of colour 4 holding a stroke already in the fill colour 2: the
  // stroke is not a border, so the whole inside is reached.
  for (int i = 10; i <= 20; ++i) {
    PutPixel(i, 10, 4);
    PutPixel(i, 20, 4);
    PutPixel(10, i, 4);
    PutPixel(20, i, 4);
  }
  for (int y = 11; y <= 19; ++y) PutPixel(15, y, 2);
  FloodFill(12, 12, 2, 4);
  EXPECT_EQ(Count(2), 81);
  EXPECT_EQ(Count(4), 40);
  for (int y = 11; y <= 19; ++y)
    for (int x = 11; x <= 19; ++x) ASSERT_EQ(Surface.pixels[y][x], 2);
}

TEST_F(GraphicsTest, FillSeededOnTheBorderColourDoesNothing) {
  // A lone dot of the border colour: every neighbour is open, so only the
  // seed's own colour stops the fill.
  PutPixel(300, 200, 5);
  FloodFill(300, 200, 3, 5);
  FloodFill(300, 200, 5);
  EXPECT_EQ(Lit(), (Pixels{{300, 200}}));
  EXPECT_EQ(Count(5), 1);
}

TEST_F(GraphicsTest, FillOffScreenSeedDoesNothing) {
  FloodFill(-1, 10, 3);
  FloodFill(10, 480, 3);
  FloodFill(639.6f, 10, 3);  // rounds to 640
  EXPECT_TRUE(Lit().empty());
}

TEST_F(GraphicsTest, FillCompletesWhenItsQueueRunsShort) {
  // A grid of single border dots cuts every other row into 320 one-pixel
  // runs, so the fill's frontier holds far more runs than its queue: the
  // runs it had to drop are found again and the region still ends full.
  for (int fill : {2, 1}) {
    ClearScreen();
    for (int y = 1; y < SCREEN_HEIGHT; y += 2)
      for (int x = 1; x < SCREEN_WIDTH; x += 2) PutPixel(x, y, 1);
    FloodFill(320, 240, fill, 1);
    EXPECT_EQ(Count(1), fill == 1 ? 640L * 480 : 320L * 240) << fill;
    EXPECT_EQ(Count(0), 0) << fill;
  }
}

TEST_F(GraphicsTest, GraphicsDropTheTextOfTheCellsTheyTouch) {
  SetForeground(7);
  SetCursor(2, 1);
  WriteText("ABCD");
  DrawLine(8, 8, 8, 15, 0);  // column 2 only, in black
  EXPECT_EQ(test::RowText(2), test::Padded("A CD"));
  DrawCircle(24, 12, 2, 5);  // cells of columns 3 and 4
  EXPECT_EQ(test::RowText(2), test::Padded("A"));
}

}  // namespace
}  // namespace nus
