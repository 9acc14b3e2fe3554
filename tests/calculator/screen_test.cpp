// The work screen right after a start, cell by cell and colour by colour:
// the form, the legend, the footer and the flashing address.
#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "calculator/calculator_state.h"
#include "calculator/legend.h"
#include "calculator/work_screen.h"
#include "console/host.h"
#include "console/random.h"
#include "console/text_screen.h"
#include "support/forwarding_host.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::RowColours;
using test::RowText;

// Places a field's characters (and their colour) into a row.
void Put(std::string& text, std::string& colours, int column, const std::string& field,
         char colour) {
  // Columns count from 1, string positions from 0. Each replacement takes out as many characters
  // as it puts in, so a row stays 80 long provided the field ends by column 80.
  text.replace(column - 1, field.size(), field);
  colours.replace(column - 1, field.size(), field.size(), colour);
}

std::string Repeat(char c, int n) { return std::string(n, c); }

TEST(WorkScreen, TheFormRightAfterAStart) {
  // The x only ends the presentation and is used up, so the form is read with every amount still
  // zero.
  test::RunScript("x");
  // The two strokes cover columns 29-44 and 50-66. They end where the amounts end: 33 + 12 - 1 =
  // 44 for euro and 56 + 11 - 1 = 66 for lire.
  const std::string doubleRule =
      Repeat(' ', 28) + Repeat('\xCD', 16) + Repeat(' ', 5) + Repeat('\xCD', 17);
  const std::string singleRule =
      Repeat(' ', 28) + Repeat('\xC4', 16) + Repeat(' ', 5) + Repeat('\xC4', 17);
  struct Line {
    int row;
    std::string label;  // empty: the row is not written at all
    // Colours are the hex digits that RowColours gives, so 'a' is 10 and 'c' is 12. Only row 15
    // has 'c', because the cursor starts on the euro field of A.
    char amountColour;  // 0: a rule, no amounts
    char euroColour;
  } const lines[] = {
      {15, "    A) Importo da pagare in EURO              in LIRE             ", 'a', 'c'},
      {16, doubleRule, 0, 0},
      {17, "", 0, 0},
      {18, "   B1) Parte contanti    in EURO              in LIRE             ", 'a', 'a'},
      {19, "   B2) Parte contanti    in EURO              in LIRE             ", 'a', 'a'},
      {20, singleRule, 0, 0},
      {21, "         Totale contanti in EURO              in LIRE             ", 'b', 'b'},
      {22, doubleRule, 0, 0},
      {23, "", 0, 0},
      {24, "                   Resto in EURO              in LIRE             ", 'b', 'b'},
      {25, doubleRule, 0, 0},
      {26, "", 0, 0},
      {27, "   C1) Resto contanti    in EURO              in LIRE             ", 'a', 'a'},
      {28, "   C2) Resto contanti    in EURO              in LIRE             ", 'a', 'a'},
      {29, singleRule, 0, 0},
      {30, " Totale come sopra resto in EURO              in LIRE             ", 'b', 'b'},
      {31, doubleRule, 0, 0},
  };
  for (const Line& line : lines) {
    // A dot stands for a cell without text. A row with an empty label keeps all 80 dots, so even a
    // blank written there would fail the colour check.
    std::string text(80, ' '), colours(80, '.');
    // The label goes in first: it is 66 characters long and has blanks where the amounts stand, so
    // placed later it would wipe them out.
    if (!line.label.empty()) Put(text, colours, 1, line.label, '7');
    if (line.amountColour) {
      Put(text, colours, 33, "        0.00", line.euroColour);
      Put(text, colours, 56, "          0", line.amountColour);
    }
    EXPECT_EQ(RowText(line.row), text) << "row " << line.row;
    EXPECT_EQ(RowColours(line.row), colours) << "row " << line.row;
  }
  for (int row : {13, 14, 36}) EXPECT_EQ(RowColours(row), Repeat('.', 80)) << "row " << row;
  for (int row = 37; row <= 60; ++row) EXPECT_EQ(RowColours(row), Repeat('.', 80)) << "row " << row;
}

TEST(WorkScreen, TheLegendAndTheFooterRightAfterAStart) {
  test::RunScript("x");
  EXPECT_EQ(RowText(32),
            "FUNZIONI: ESCi dal programma   Ricomincia   Cancella campo   Back   Istruzioni  ");
  // Keys in 11 at columns 11-13, 32, 45, 62 and 69; the rest in 3 to column 78.
  std::string legendColours = Repeat('3', 78) + "..";
  for (int column : {11, 12, 13, 32, 45, 62, 69}) legendColours[column - 1] = 'b';
  EXPECT_EQ(RowColours(32), legendColours);
  EXPECT_EQ(RowText(33), Repeat('\xCD', 80));
  EXPECT_EQ(RowColours(33), Repeat('b', 80));
  EXPECT_EQ(RowText(35), Repeat('\xCD', 80));
  EXPECT_EQ(RowColours(35), Repeat('b', 80));

  const std::string footer = RowText(34);
  EXPECT_EQ(footer.substr(50, 27), "nusteligon.example/download");
  EXPECT_EQ(footer.substr(77), "   ");
  EXPECT_NE(footer.substr(0, 50).find("NUSTELIGON"), std::string::npos);
  EXPECT_NE(footer.substr(0, 50).find("1.0"), std::string::npos);
  // This comparison alone would follow any edit to FOOTER_LINE. The literal pieces above hold the
  // address to columns 51-77, which matters because the flashing colour is expected at fixed
  // columns.
  EXPECT_EQ(footer, std::string(FOOTER_LINE));
  const std::string colours = RowColours(34);
  EXPECT_EQ(colours.substr(0, 50), Repeat('a', 50));
  // Twelve cells keep the footer's colour: the nine characters of the path after the host name and
  // three blanks.
  EXPECT_EQ(colours.substr(68), Repeat('a', 12));
  // The flashing address: one colour of 7, 8, 9, 10 over all its 18 cells.
  EXPECT_EQ(colours.substr(50, 18), Repeat(colours[50], 18));
  // The colour is drawn at random, so only membership is checked here; the exact sequence is
  // checked below from a reset generator.
  EXPECT_NE(std::string("789a").find(colours[50]), std::string::npos);
}

class WorkScreenPieces : public test::BlankScreenTest {
 protected:
  // The work screen's start without the banner and the key loop, from a
  // fresh generator.
  static void StartFromAFreshGenerator() {
    ResetRandom();
    ResetEntries();
    SetColourSet();
    DrawFormLabels();
    DrawLegendAndFooter();
    ResetAmountsAndCursor();
  }
};

TEST_F(WorkScreenPieces, AddressColoursFromAFreshGenerator) {
  StartFromAFreshGenerator();
  for (char expected : std::string("99988a7a")) {
    RefreshWorkScreen();
    EXPECT_EQ(RowColours(34).substr(50, 18), Repeat(expected, 18));
    EXPECT_EQ(RowText(34).substr(50, 18), "nusteligon.example");
    EXPECT_EQ(RowColours(34).substr(68), Repeat('a', 12));
  }
}

// For a user who asked for less motion the address holds one colour, and
// the random draws go on as they do when it flashes.
TEST_F(WorkScreenPieces, AddressHeldStillDrawsTheSameNumbers) {
  uint32_t after[2] = {};
  for (const bool still : {false, true}) {
    StartFromAFreshGenerator();
    AddressHeldStill = still;
    for (int pass = 0; pass < 8; ++pass) {
      RefreshWorkScreen();
      if (still) {
        EXPECT_EQ(RowColours(34).substr(50, 18), Repeat('a', 18));
      }
    }
    after[still] = NextRandom();
  }
  AddressHeldStill = false;
  EXPECT_EQ(after[0], after[1]);
}

// A host that asks for less motion, around the headless one.
class StillHost final : public test::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  bool LessMotionWanted() override { return true; }
};

TEST(WorkScreen, AskedForLessMotionTheAddressStaysInOneColour) {
  ResetRandom();
  StillHost host(test::ParsedScript("x1250{DOWN}2000"));
  RunProgram(host);
  EXPECT_TRUE(AddressHeldStill);
  EXPECT_EQ(RowColours(34).substr(50, 18), Repeat('a', 18));
  // The hosts that cannot tell flash it, as the work screen always did.
  test::RunScript("x");
  EXPECT_FALSE(AddressHeldStill);
}

TEST(WorkScreen, TheActiveFieldIsRedAndTheOneLeftTurnsGreenAgain) {
  // Up from A wraps to C2, so row 15 is the field left and row 28 the active one.
  test::RunScript("x1250{UP}");
  EXPECT_EQ(RowColours(15).substr(32, 12), Repeat('a', 12));
  EXPECT_EQ(RowColours(28).substr(32, 12), Repeat('c', 12));
  // A new run from the start, not a continuation. Right stays on row 28, so red moves from the 12
  // euro cells to the 11 lire cells.
  test::RunScript("x1250{UP}{RIGHT}");
  EXPECT_EQ(RowColours(28).substr(32, 12), Repeat('a', 12));
  EXPECT_EQ(RowColours(28).substr(55, 11), Repeat('c', 11));
}

}  // namespace
}  // namespace nus
