// The pixels of a written field: each of its characters in its own cell as
// the glyph's ink in the foreground colour on black, and the cells around
// the field untouched, for fields of odd and even widths, in the form's two
// columns and where a field runs past column 80.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "console/amount_format.h"
#include "console/font.h"
#include "console/text_screen.h"
#include "support/run_script.h"

namespace nus {
namespace {

struct Placed {
  const char* name;
  const AmountMask* mask;
  double value;
  int column;
  int colour;
};

const Placed PLACED[] = {
    {"EuroInItsColumn", &EURO_MASK, 12345.67, 33, 10},
    {"LireInItsColumn", &LIRE_MASK, 242131, 56, 12},
    {"NegativeEuro", &EURO_MASK, -1999999.70, 33, 11},
    {"OverflowOfThirteen", &LIRE_MASK, -12345678901.0, 56, 10},
    {"OverflowOfFourteen", &EURO_MASK, 999999999.995, 33, 12},
    {"ExponentialOfSeventeen", &EURO_MASK, 10000000000000.0, 56, 11},
    {"FromTheFirstColumn", &LIRE_MASK, 7, 1, 15},
    {"EndingInColumnEighty", &EURO_MASK, 5.16, 69, 9},
    {"RunningPastColumnEighty", &EURO_MASK, 5.16, 75, 11},
    {"RunningPastColumnEightyOdd", &LIRE_MASK, -5, 72, 14},
};

constexpr int ROW = 19;
constexpr uint8_t BACKGROUND = 6;  // what the cells held before

// Cases print as their names.
void PrintTo(const Placed& placed, std::ostream* os) { *os << placed.name; }

class FieldPixels : public test::BlankScreenTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(FieldPixels, AreTheGlyphsOfTheFieldsCharacters) {
  const Placed& p = GetParam();
  // A coloured ground over the rows the field may touch shows any pixel
  // written outside its cells, or left unwritten inside them.
  for (int y = (ROW - 2) * 8; y < (ROW + 2) * 8; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) Surface.pixels[y][x] = BACKGROUND;
  char field[AMOUNT_FIELD_MAX];
  const int n = FormatAmount(*p.mask, p.value, field);
  SetForeground(p.colour);
  SetCursor(ROW, p.column);
  WriteFormatted(*p.mask, p.value);

  // Where each character of the field stands: on from the cursor, then at
  // column 1 of the next row past column 80.
  int cellOf[2][GRID_COLUMNS];
  for (auto& row : cellOf)
    for (int& cell : row) cell = -1;
  for (int i = 0; i < n; ++i) {
    const int at = p.column - 1 + i;
    cellOf[at / GRID_COLUMNS][at % GRID_COLUMNS] = i;
  }
  int wrong = 0;
  std::string first;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < GRID_COLUMNS; ++c) {
      const int i = cellOf[r][c];
      const ShadowCell& shadow = Surface.cells[ROW - 1 + r][c];
      if (i >= 0 && (shadow.standing != 1 || shadow.character != static_cast<uint8_t>(field[i]) ||
                     shadow.colour != p.colour))
        ++wrong;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          const uint8_t pixel = Surface.pixels[(ROW - 1 + r) * 8 + y][c * 8 + x];
          uint8_t expected = BACKGROUND;
          if (i >= 0)
            expected = (FONT_8X8[static_cast<uint8_t>(field[i])][y] & (0x80 >> x)) ? p.colour : 0;
          if (pixel != expected && wrong++ == 0)
            first = "row " + std::to_string(ROW + r) + " column " + std::to_string(c + 1) +
                    " pixel " + std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << first;
  const int end = p.column - 1 + n;
  EXPECT_EQ(Screen.cursorRow, ROW + 1 + (end > GRID_COLUMNS ? 1 : 0));
  EXPECT_EQ(Screen.cursorColumn, 1);
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldPixels, ::testing::ValuesIn(PLACED),
                         [](const ::testing::TestParamInfo<Placed>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace nus
