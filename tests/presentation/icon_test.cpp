#include "presentation/icon.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The N of the title banner, cell by cell: a disc for each '#'.
constexpr const char* LETTER_N[7] = {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"};

TEST(Icon, TheBannersNOfDiscsAtEverySize) {
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    std::vector<uint8_t> icon(static_cast<size_t>(size * size), 0xFF);
    ASSERT_TRUE(RenderIcon(size, icon.data())) << size;
    auto at = [&](int x, int y) { return icon[static_cast<size_t>(y * size + x)]; };
    for (uint8_t p : icon) ASSERT_TRUE(p == 0 || (p >= 7 && p <= 10)) << size << ": " << int{p};
    // The square is 7 x 7 cells, the N's five columns in the middle five:
    // each cell's centre is lit in the banner's stripe colour where the N
    // has a disc, and black where it has none.
    const float cell = static_cast<float>(size) / 7;
    for (int r = 1; r <= 7; ++r) {
      for (int column = 1; column <= 7; ++column) {
        const int c = column - 1;  // the N's own column, 1 to 5
        const bool disc = c >= 1 && c <= 5 && LETTER_N[r - 1][c - 1] == '#';
        const int x = static_cast<int>(std::nearbyint((static_cast<float>(column) - 0.5f) * cell));
        const int y = static_cast<int>(std::nearbyint((static_cast<float>(r) - 0.5f) * cell));
        EXPECT_EQ(at(x, y), disc ? (c + r) % 4 + 7 : 0)
            << "size " << size << ", cell row " << r << ", column " << column;
      }
    }
    // Nothing stands in the empty columns either side of the N (but for a
    // pixel at their inner edge, where the discs' rounded edges may land).
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (static_cast<float>(x) + 2 < cell || static_cast<float>(x) - 1 > size - cell) {
          ASSERT_EQ(at(x, y), 0) << "size " << size << " at " << x << ", " << y;
        }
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
