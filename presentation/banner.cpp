/*
 * Walks a table of bit rows and draws a filled disc for each "1", with place, size and colour
 * worked out from the cell's row and column. RenderIcon reads the N from the same table, so an
 * edit to its top-left cells changes the icon too.
 */
#include "presentation/banner.h"

#include <cmath>
#include <string_view>

#include "console/graphics.h"

namespace nus {

// NUSTELIGON in rows 1-7, EURO/LIRE in rows 9-15, in a block font seven
// cells high.
const char* const BannerRows[BANNER_ROW_COUNT] = {
    "1000100100010011111001111100111110010000001001111100111110010001",
    "1000100100010010000000010000100000010000001001000100100010010001",
    "1100100100010010000000010000100000010000001001000000100010011001",
    "1010100100010011111000010000111000010000001001000000100010010101",
    "1001100100010000001000010000100000010000001001001100100010010011",
    "1000100100010000001000010000100000010000001001000100100010010001",
    "1000100111110011111000010000111110011111001001111100111110010001",
    "0000000000000000000000000000000000000000000000000000000000000000",
    "0001111100100010011111001111100000001010000001001111100111110000",
    "0001000000100010010001001000100000010010000001001000100100000000",
    "0001000000100010010001001000100000100010000001001000100100000000",
    "0001110000100010011111001000100001000010000001001111100111100000",
    "0001000000100010010010001000100010000010000001001001000100000000",
    "0001000000100010010001001000100100000010000001001000100100000000",
    "0001111100111110010001001111101000000011111001001000100111110000",
};

void TitleBanner() {
  for (int r = 1; r <= BANNER_ROW_COUNT; ++r) {
    const std::string_view row = BannerRows[r - 1];
    const int length = static_cast<int>(row.size());
    // Worked out afresh for every row, from the row's own length, as the
    // original did; all rows are 64 long, so they come out the same.
    const double across = (BANNER_WIDTH - 2.0 * BANNER_SIDE) / length;
    const double down = (BANNER_HEIGHT - 2.0 * BANNER_TOP) / BANNER_ROW_COUNT;
    // Steps of 5 across and 5.33 down give a radius of about 2.92, so discs side by side overlap
    // slightly.
    const double radius = std::sqrt(across * across + down * down) / BANNER_DISC_DIVISOR;
    for (int c = 1; c <= length; ++c) {
      if (row[c - 1] != '1') continue;
      // Counting from 1 puts column 1 at 165, one step inside the margin, and column 64 at 480,
      // exactly on the right one.
      const double x = c * across + BANNER_SIDE;
      const double y = r * down + BANNER_TOP;
      // Gives 7 to 10: row 1 starts 9, 10, 7, 8. RenderIcon repeats this formula, so the two must
      // change together.
      const int colour = (c + r) % 4 + 7;
      // The outline comes first, since the fill starts at its centre and needs an edge to stop at.
      DrawCircle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(radius), colour);
      FloodFill(static_cast<float>(x), static_cast<float>(y), colour);
    }
  }
}

}  // namespace nus
