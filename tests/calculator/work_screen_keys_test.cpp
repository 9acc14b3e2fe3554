// What each key does on the work screen: the test order of the dispatch, the
// cursor's wrap, the letters in either case, the ignored keys, R and ESC.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "calculator/calculator_state.h"
#include "help/pager.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::RowColours;
using test::RowText;
using test::RunScript;

// Everything a key can change: the text shadow (the address colour left
// out, it is drawn at random), the tables and the page counter.
struct Snapshot {
  std::array<std::string, 60> text, colours;
  double amounts[AMOUNT_ROWS][CURRENCY_COLUMNS];
  double totals[TOTAL_ROWS][CURRENCY_COLUMNS];
  std::string entries[AMOUNT_ROWS][CURRENCY_COLUMNS];
  int cursorRow, cursorColumn, page;

  bool operator==(const Snapshot& o) const {
    for (int r = 0; r < AMOUNT_ROWS; ++r)
      for (int c = 0; c < CURRENCY_COLUMNS; ++c)
        if (amounts[r][c] != o.amounts[r][c] || entries[r][c] != o.entries[r][c]) return false;
    for (int k = 0; k < TOTAL_ROWS; ++k)
      for (int c = 0; c < CURRENCY_COLUMNS; ++c)
        if (totals[k][c] != o.totals[k][c]) return false;
    return text == o.text && colours == o.colours && cursorRow == o.cursorRow &&
           cursorColumn == o.cursorColumn && page == o.page;
  }
};

Snapshot Take() {
  Snapshot s;
  for (int row = 1; row <= 60; ++row) {
    s.text[row - 1] = RowText(row);
    s.colours[row - 1] = RowColours(row);
  }
  s.colours[33].replace(50, 18, 18, '*');
  for (int r = 0; r < AMOUNT_ROWS; ++r)
    for (int c = 0; c < CURRENCY_COLUMNS; ++c) {
      s.amounts[r][c] = AmountTable[r][c];
      s.entries[r][c] = EntryTable[r][c].Text();
    }
  for (int k = 0; k < TOTAL_ROWS; ++k)
    for (int c = 0; c < CURRENCY_COLUMNS; ++c) s.totals[k][c] = TotalsTable[k][c];
  s.cursorRow = FieldCursor.row;
  s.cursorColumn = FieldCursor.column;
  s.page = HelpPage;
  return s;
}

Snapshot After(const std::string& script) {
  RunScript(script);
  return Take();
}

TEST(WorkScreenKeys, ArrowsWrapAroundTheTenFields) {
  struct Case {
    const char* keys;
    int row, column;
  } const cases[] = {
      {"{UP}", ROW_C2, COLUMN_EURO},
      {"{LEFT}", ROW_A, COLUMN_LIRE},
      {"{LEFT}{RIGHT}", ROW_A, COLUMN_EURO},
      {"{RIGHT}{RIGHT}", ROW_A, COLUMN_EURO},
      {"{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}", ROW_A, COLUMN_EURO},
      {"{DOWN}{DOWN}{DOWN}{DOWN}", ROW_C2, COLUMN_EURO},
      {"{UP}{LEFT}{UP}", ROW_C1, COLUMN_LIRE},
      // Upper-casing makes 0 followed by h, k, m, p the arrows.
      {"{SCAN 104}", ROW_C2, COLUMN_EURO},
      {"{SCAN 107}", ROW_A, COLUMN_LIRE},
      {"{SCAN 112}{SCAN 109}", ROW_B1, COLUMN_LIRE},
  };
  for (const Case& c : cases) {
    const auto run = RunScript(std::string("x") + c.keys);
    EXPECT_EQ(FieldCursor.row, c.row) << c.keys;
    EXPECT_EQ(FieldCursor.column, c.column) << c.keys;
    EXPECT_EQ(run.beeps, 0u) << c.keys;
  }
}

TEST(WorkScreenKeys, LowerCaseLettersActAsCapitals) {
  const char* pairs[][2] = {
      {"x1250c", "x1250C"},   {"x1250{DOWN}1000c", "x1250{DOWN}1000C"},
      {"xiii", "xIII"},       {"x1250ir", "x1250IR"},
      {"x1250ri", "x1250RI"},
  };
  for (const auto& pair : pairs) EXPECT_TRUE(After(pair[0]) == After(pair[1])) << pair[0];
}

TEST(WorkScreenKeys, KeysWithoutAMeaningChangeNothingAndDoNotBeep) {
  const Snapshot fresh = After("x");
  const auto run = RunScript(
      "x{F1}qzb{ENTER}{TAB}{SPACE}{CTRL-C}{HOME}{END}{DEL}{PGUP}{F10}{SCAN 72}{CODE 255}");
  EXPECT_EQ(run.beeps, 0u);
  Snapshot after = Take();
  // {SCAN 72} is the Up arrow: the only key in the list with an effect.
  EXPECT_EQ(after.cursorRow, ROW_C2);
  EXPECT_TRUE(After("x{UP}") == after);
  EXPECT_FALSE(fresh == after);
}

TEST(WorkScreenKeys, TheKeyThatEndsThePresentationIsUsedUp) {
  RunScript("5");
  EXPECT_EQ(AmountTable[ROW_A][COLUMN_EURO], 0);
  EXPECT_EQ(RowText(15).substr(32, 12), "        0.00");
  const auto run = RunScript("{ESC}7");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(AmountTable[ROW_A][COLUMN_EURO], 0.07);
}

TEST(WorkScreenKeys, EscEndsTheProgramInTheMiddleOfAnEntry) {
  const auto run = RunScript("x12ii{ESC}5");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(AmountTable[ROW_A][COLUMN_EURO], 0.12);
}

TEST(WorkScreenKeys, RRestoresTheFirstStartExactly) {
  const Snapshot fresh = After("x");
  EXPECT_TRUE(After("x1250{DOWN}1000{DOWN}{RIGHT}5000{DOWN}{LEFT}8iiiR") == fresh);
  EXPECT_TRUE(After("x{RIGHT}10000000{LEFT}5{BS}iiiiiiir") == fresh);
  // After R the next I shows page 1 again.
  EXPECT_TRUE(After("xiiiri") == After("xi"));
}

TEST(WorkScreenKeys, ThousandsOfRestartsLeaveNothingBehind) {
  const Snapshot fresh = After("x");
  std::string script = "x";
  for (int i = 0; i < 3000; ++i) script += "12{DOWN}3ir";
  const auto run = RunScript(script);
  EXPECT_TRUE(Take() == fresh);
  EXPECT_EQ(run.beeps, 0u);
  // One pass per key, plus the first pass of every start.
  EXPECT_EQ(run.passes, 1u + 3000u * 6u);
}

}  // namespace
}  // namespace nus
