// The grid's exact line-end, wrap, fit and scroll rules, and its failures.
#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "console/failure.h"
#include "console/font.h"
#include "console/host.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::Padded;
using test::RowText;

// Each test sets the cursor, writes through the console calls, then reads back the two globals
// they share: Screen for the cursor, Surface for pixels and the per-cell record of characters.
// Expected rows are compared whole, so stray text anywhere on a row fails too. The FatalReport
// tests at the end need no blank screen and check the text of the failure report instead.
class TextScreenTest : public test::BlankScreenTest {
 protected:
  void SetUp() override {
    BlankScreenTest::SetUp();
    SetForeground(7);
  }
  static std::string Repeat(char c, size_t n) { return std::string(n, c); }
  // Exit status of a console call that is expected to fail.
  template <typename F>
  int FailureStatus(F call) {
    // Only ProgramExit is turned into a status; another exception type would pass through and fail
    // the test. A call that returns normally gives -1, which stays distinct from the expected
    // status 1.
    try {
      call();
    } catch (const ProgramExit& e) {
      return e.status;
    }
    return -1;
  }
};

TEST_F(TextScreenTest, EightyCharacterLineTakesOneRow) {
  SetCursor(10, 1);
  // The text fills columns 1 to 80 and the line end then moves down once, to row 11. An eager wrap
  // followed by the line end would leave the cursor on row 12.
  WriteLine(Repeat('a', 80));
  EXPECT_EQ(Screen.cursorRow, 11);
  EXPECT_EQ(Screen.cursorColumn, 1);
  WriteLine("next");
  EXPECT_EQ(RowText(11), Padded("next"));
}

TEST_F(TextScreenTest, ColumnEightyOneResolvesAtTheNextCharacter) {
  SetCursor(5, 1);
  WriteText(Repeat('a', 80));
  // Column 81 is a pending state that only writing can reach; SetCursor rejects it. The row
  // changes when the next character arrives.
  EXPECT_EQ(Screen.cursorRow, 5);
  EXPECT_EQ(Screen.cursorColumn, 81);
  WriteText("x");
  EXPECT_EQ(RowText(6), Padded("x"));
}

TEST_F(TextScreenTest, EightyOneCharacterLineContinuesOnlyItsLastCharacter) {
  SetCursor(21, 1);
  WriteLine(Repeat('q', 80));  // row 21 shows text that must survive
  SetCursor(20, 1);
  WriteLine(Repeat('b', 80) + "c");
  EXPECT_EQ(Screen.cursorRow, 22);
  EXPECT_EQ(Screen.cursorColumn, 1);
  EXPECT_EQ(RowText(21), "c" + Repeat('q', 79));
}

TEST_F(TextScreenTest, EmptyLineMovesDownAndKeepsText) {
  SetCursor(3, 1);
  WriteText("keep");
  SetCursor(3, 1);
  WriteLine("");
  EXPECT_EQ(RowText(3), Padded("keep"));
  EXPECT_EQ(Screen.cursorRow, 4);
}

TEST_F(TextScreenTest, FitRuleMovesAnItemThatDoesNotFit) {
  // Ten characters from column 75 would need columns 75 to 84, so the whole item moves to row 8.
  // From column 71 they end exactly at column 80 and stay.
  SetCursor(7, 75);
  WriteText("0123456789");
  EXPECT_EQ(RowText(8), Padded("0123456789"));
  EXPECT_EQ(RowText(7), Padded(""));
  SetCursor(9, 71);
  WriteText("0123456789");
  EXPECT_EQ(RowText(9), Repeat(' ', 70) + "0123456789");
}

TEST_F(TextScreenTest, WriteIntegerFormsAndPlaces) {
  SetCursor(37, 76);
  WriteInteger(5);
  // A non-negative number has a blank in the sign's place and one after it, so 5 takes columns 76
  // to 78.
  EXPECT_EQ(RowText(37).substr(75), " 5   ");
  EXPECT_EQ(Screen.cursorRow, 38);
  SetCursor(40, 76);
  WriteInteger(-12);
  EXPECT_EQ(RowText(40).substr(75), "-12  ");
  SetCursor(41, 1);
  WriteInteger(0);
  EXPECT_EQ(RowText(41).substr(0, 3), " 0 ");
  SetCursor(42, 1);
  WriteInteger(-32768);
  EXPECT_EQ(RowText(42).substr(0, 7), "-32768 ");
}

TEST_F(TextScreenTest, LineEndOnRowFiftyNineScrollsTheWindowOnly) {
  SetCursor(2, 1);
  WriteText("second");
  SetCursor(60, 1);
  WriteText("bottom");
  SetCursor(59, 1);
  WriteLine("last");
  // Rows 1 to 59 move up by one, so row 2 lands on row 1, while row 60 stays put.
  EXPECT_EQ(RowText(1), Padded("second"));
  EXPECT_EQ(RowText(58), Padded("last"));
  EXPECT_EQ(RowText(59), Padded(""));
  EXPECT_EQ(RowText(60), Padded("bottom"));
  EXPECT_EQ(Screen.cursorRow, 59);
  for (int x = 0; x < 640; ++x) EXPECT_EQ(Surface.pixels[58 * 8][x], 0) << x;
}

TEST_F(TextScreenTest, WritingOnRowSixtyScrollsAndStaysOnFiftyNine) {
  SetCursor(59, 1);
  WriteText("above");
  SetCursor(60, 1);
  WriteLine("x");
  EXPECT_EQ(RowText(60), Padded("x"));
  EXPECT_EQ(RowText(58), Padded("above"));
  EXPECT_EQ(Screen.cursorRow, 59);
  EXPECT_EQ(Screen.cursorColumn, 1);
}

TEST_F(TextScreenTest, CharacterReplacesItsWholeCell) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) PutPixel(x, y, 14);
  SetForeground(12);
  SetCursor(1, 1);
  WriteText("w");
  SetForeground(7);
  SetCursor(1, 1);
  WriteText("w");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Bit 0x80 is the leftmost pixel. Clear bits must be 0, so neither the 14 ground nor the
      // earlier 12 may remain.
      const uint8_t expect = (FONT_8X8[static_cast<uint8_t>('w')][y] & (0x80 >> x)) ? 7 : 0;
      EXPECT_EQ(Surface.pixels[y][x], expect) << x << "," << y;
    }
  EXPECT_EQ(Surface.cells[0][0].colour, 7);
}

TEST_F(TextScreenTest, GraphicsDropTheShadowOfTheirCell) {
  SetCursor(1, 2);
  WriteText("a");
  // Pixel (9, 3) lies in x 8 to 15, y 0 to 7, which is row 1, column 2.
  PutPixel(9, 3, 14);
  EXPECT_EQ(Surface.cells[0][1].standing, 0);
}

TEST_F(TextScreenTest, SameGridIsANoOp) {
  SetCursor(4, 5);
  WriteText("x");
  SetTextGrid(80, 60);
  EXPECT_EQ(Screen.cursorRow, 4);
  EXPECT_EQ(Screen.cursorColumn, 6);
  EXPECT_EQ(RowText(4), Padded("    x"));
}

TEST_F(TextScreenTest, OutOfRangeArgumentsAreFatal) {
  EXPECT_EQ(FailureStatus([] { SetCursor(61, 1); }), 1);
  EXPECT_NE(host.Report().find("Illegal function call"), std::string::npos);
  EXPECT_EQ(FailureStatus([] { SetCursor(1, 81); }), 1);
  EXPECT_EQ(FailureStatus([] { SetCursor(0, 1); }), 1);
  EXPECT_EQ(FailureStatus([] { SetForeground(16); }), 1);
  EXPECT_EQ(FailureStatus([] { SetForeground(-1); }), 1);
  // The last valid corner is accepted, hence -1.
  EXPECT_EQ(FailureStatus([] { SetCursor(60, 80); }), -1);
}

TEST(FatalReport, TextIsExact) {
  char out[160];
  int n = FormatFatalReport("Illegal function call", {0x0002, 0x0009}, out, sizeof out);
  EXPECT_EQ(std::string(out, static_cast<size_t>(n)),
            "\nIllegal function call in module NUSTELIG at address 0002:0009\n\n"
            "Hit any key to return to system");
}

TEST(FatalReport, DisplayThatCannotTakeTheModeEndsWithStatusOne) {
  HeadlessHost host(test::ParsedScript("5"));
  host.FailDisplay();
  EXPECT_EQ(RunProgram(host), 1);
  EXPECT_EQ(host.Report(),
            "\nIllegal function call in module NUSTELIG at address 0002:0007\n\n"
            "Hit any key to return to system\n");
}

}  // namespace
}  // namespace nus
