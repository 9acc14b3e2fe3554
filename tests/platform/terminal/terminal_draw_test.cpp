// The terminal's picture of the surface: block characters must show each
// quarter of a graphics cell in the right colour, text must come out as its
// Unicode character, and every colour depth must name the right colours.
#if !NUS_NO_TERMINAL
#include "platform/terminal/terminal_draw.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>

namespace nus::term {
namespace {

// Builds small surfaces by hand, has CellFor turn one 8 by 8 pixel cell into a glyph with two
// colours, and compares that with what a terminal would show. The block tests paint quarters and
// decode the glyph back into four colours, while the text tests set a character cell instead. The
// colour tests need no surface: they check the tables PlanColours builds for a depth, and the pair
// numbers derived from them. The surface tests share one static object which this function wipes
// and returns, so a reference from an earlier call sees the wipe too.
GraphicsSurface& Blank() {
  static GraphicsSurface surface;
  std::memset(&surface, 0, sizeof surface);
  return surface;
}

// Paints quarter q (UL, UR, LL, LR) of cell (0, 0) in one colour.
void PaintQuarter(GraphicsSurface& s, int q, uint8_t colour) {
  // q / 2 picks the upper or lower half and q % 2 the left or right, so quarter 3 starts at pixel
  // row 4, column 4.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) s.pixels[(q / 2) * 4 + y][(q % 2) * 4 + x] = colour;
}

// The colour a terminal shows in each quarter of a block character.
std::array<int, 4> QuarterColours(const TermCell& cell) {
  // The glyph's index in QUADRANT_GLYPHS is read as four bits, bit q set where quarter q is
  // foreground: index 3 means both upper quarters. This relies on the table having the same
  // quarter order as PaintQuarter.
  int mask = -1;
  for (int m = 0; m < 16; ++m)
    if (QUADRANT_GLYPHS[m] == cell.glyph) mask = m;
  // A glyph outside the table fails here without stopping the test; the mask then stays -1 and
  // every quarter reads as foreground.
  EXPECT_GE(mask, 0) << "not a block character: " << static_cast<uint32_t>(cell.glyph);
  std::array<int, 4> colours{};
  for (int q = 0; q < 4; ++q) colours[q] = (mask >> q) & 1 ? cell.fg : cell.bg;
  return colours;
}

struct QuarterCase {
  const char* name;
  // Palette indexes in PaintQuarter's order. The two arrays differ only where the painting has
  // more colours than the two a character can carry.
  std::array<uint8_t, 4> painted;
  std::array<int, 4> shown;
};

void PrintTo(const QuarterCase& c, std::ostream* os) {
  *os << c.name << ": painted";
  // The int loop variable makes the stream print a number; a uint8_t would come out as a
  // character.
  for (int colour : c.painted) *os << ' ' << colour;
  *os << ", shown";
  for (int colour : c.shown) *os << ' ' << colour;
}

class QuadrantTest : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(QuadrantTest, EachQuarterShowsItsColour) {
  GraphicsSurface& s = Blank();
  for (int q = 0; q < 4; ++q) PaintQuarter(s, q, GetParam().painted[q]);
  // Comparing colours by quarter, not glyph and attributes, accepts either of two equal drawings:
  // the upper half block in 12 on 0, or the lower half block in 0 on 12.
  EXPECT_EQ(QuarterColours(CellFor(s, 0, 0, true)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, QuadrantTest,
    ::testing::Values(QuarterCase{"uniform", {5, 5, 5, 5}, {5, 5, 5, 5}},
                      QuarterCase{"upper_half", {12, 12, 0, 0}, {12, 12, 0, 0}},
                      QuarterCase{"left_half", {3, 0, 3, 0}, {3, 0, 3, 0}},
                      QuarterCase{"diagonal", {14, 1, 1, 14}, {14, 1, 1, 14}},
                      QuarterCase{"one_corner", {0, 0, 0, 15}, {0, 0, 0, 15}},
                      // Three colours: dark red goes with the light red it
                      // is nearer to, blue keeps its own quarter.
                      QuarterCase{"three_colours", {12, 12, 4, 1}, {12, 12, 12, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuadrantTest, MixedQuarterTakesTheColourCoveringMostOfIt) {
  GraphicsSurface& s = Blank();
  // Upper-left quarter: 12 white pixels and 4 black ones; the rest black.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) s.pixels[y][x] = 15;
  // White holds 12 of the quarter's 16 pixels, so the whole quarter becomes 15 and the 4 black
  // pixels are lost.
  EXPECT_EQ(QuarterColours(CellFor(s, 0, 0, true)), (std::array<int, 4>{15, 0, 0, 0}));
}

TEST(QuadrantTest, WithoutUnicodeTheCellIsABlankInItsCommonestColour) {
  GraphicsSurface& s = Blank();
  PaintQuarter(s, 0, 9);
  PaintQuarter(s, 1, 9);
  PaintQuarter(s, 3, 9);
  // Three painted quarters give colour 9 48 of the 64 pixels, against 16 for black.
  const TermCell cell = CellFor(s, 0, 0, false);
  EXPECT_EQ(cell.glyph, U' ');
  EXPECT_EQ(cell.bg, 9);
}

TEST(TextCellTest, CharacterComesOutDecodedInItsColourOnBlack) {
  struct Case {
    uint8_t byte;
    char32_t unicode;
    char ascii;
  };
  // Each code page 437 byte comes with its Unicode character and the ASCII one used when Unicode
  // is off.
  const Case cases[] = {{'A', U'A', 'A'},       {0x8A, U'\u00E8', 'e'}, {0x85, U'\u00E0', 'a'},
                        {0x8D, U'\u00EC', 'i'}, {0x97, U'\u00F9', 'u'}, {0xF8, U'\u00B0', 'o'},
                        {0xCD, U'\u2550', '='}, {0xC4, U'\u2500', '-'}, {0xBA, U'\u2551', '|'}};
  GraphicsSurface& s = Blank();
  for (const Case& c : cases) {
    s.cells[3][7] = {c.byte, 12, 1};
    // Graphics pixels under a character do not matter: the character wins.
    s.pixels[24][56] = 4;
    for (bool unicode : {true, false}) {
      const TermCell cell = CellFor(s, 3, 7, unicode);
      EXPECT_EQ(cell.glyph, unicode ? c.unicode : static_cast<char32_t>(c.ascii)) << int(c.byte);
      EXPECT_EQ(cell.fg, 12);
      EXPECT_EQ(cell.bg, 0);
    }
  }
}

TEST(TextCellTest, EveryHighByteHasAPrintableAsciiStandIn) {
  // Starts after the control codes but includes 127, which must also become something printable.
  for (int b = 32; b < 256; ++b) {
    const char c = AsciiStandIn(static_cast<uint8_t>(b));
    EXPECT_TRUE(c >= 32 && c < 127) << b;
  }
}

TEST(ColourPlanTest, AnsiNumbersFollowTheTerminalsOrder) {
  const ColourPlan ansi16 = PlanColours(ColourDepth::Ansi16);
  // The PC palette gives blue bit 1 and red bit 4, ANSI the reverse, so those bits swap while
  // green and the bright bit stay: 12 (8 + 4) becomes 9 (8 + 1).
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ansi16.slotColour[ansi16.fgSlot[i]], expected[i]) << i;

  const ColourPlan ansi8 = PlanColours(ColourDepth::Ansi8);
  EXPECT_EQ(ansi8.slotColour[ansi8.fgSlot[12]], 1);  // light red: bold red
  EXPECT_TRUE(ansi8.fgBold[12]);
  EXPECT_EQ(ansi8.slotColour[ansi8.bgSlot[12]], 1);
  EXPECT_EQ(ansi8.slotColour[ansi8.fgSlot[8]], 7);  // dark grey stays readable
  EXPECT_FALSE(ansi8.fgBold[8]);
}

TEST(ColourPlanTest, DirectColourIsThePaletteExactly) {
  const ColourPlan plan = PlanColours(ColourDepth::Direct);
  for (int i = 0; i < 16; ++i) {
    const Rgb c = STANDARD_PALETTE[i];
    EXPECT_EQ(plan.slotColour[plan.fgSlot[i]], (c.r << 16) | (c.g << 8) | c.b) << i;
  }
}

TEST(ColourPlanTest, Nearest256PicksTheClosestFixedColour) {
  struct Case {
    Rgb colour;
    int index;
  };
  // The expected indexes start at 16, since terminals may redefine the first sixteen. A cube index
  // is 16 + 36r + 6g + b with steps 0 to 5: 95, 135, 175 are steps 1, 2, 3, giving 67. Greys from
  // 232 rise by 10 from 8, so 0x55 (85) is nearest to 88, index 240.
  const Case cases[] = {{{0, 0, 0}, 16},           {{255, 255, 255}, 231},    {{95, 135, 175}, 67},
                        {{8, 8, 8}, 232},          {{0xAA, 0x00, 0x00}, 124},  // 175,0,0
                        {{0x55, 0x55, 0x55}, 240}, {{0xFF, 0x55, 0x55}, 203}};
  for (const Case& c : cases) EXPECT_EQ(Nearest256(c.colour), c.index);
}

TEST(ColourPlanTest, PairNumbersAreDistinctAndInRange) {
  for (ColourDepth depth : {ColourDepth::Direct, ColourDepth::Ansi8}) {
    const ColourPlan plan = PlanColours(depth);
    // Pair numbers start at 1, hence the extra element. The range assertions below must precede
    // the lookup, as they keep the index inside this vector.
    std::vector<bool> used(static_cast<size_t>(PairsNeeded(plan)) + 1, false);
    for (int f = 0; f < plan.slots; ++f)
      for (int b = 0; b < plan.slots; ++b) {
        if (f == b) continue;
        const int n = PairNumber(plan, f, b);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, PairsNeeded(plan));
        EXPECT_FALSE(used[static_cast<size_t>(n)]);
        used[static_cast<size_t>(n)] = true;
      }
  }
}

}  // namespace
}  // namespace nus::term
#endif
