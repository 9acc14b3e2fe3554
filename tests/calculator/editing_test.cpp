// Typing into the form through the real key path: conversions, the
// acceptance tests and their limits, strings kept apart from the amounts,
// Backspace and C, the balance, the residual change and the totals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calculator/arithmetic.h"
#include "calculator/calculator_state.h"
#include "support/exact_units.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::RowText;
using test::RunScript;

// The first key of every script ends the presentation.
test::ScriptRun Type(const std::string& keys) { return RunScript("x" + keys); }

double Euro(int row) { return AmountTable[row][COLUMN_EURO]; }
double Lire(int row) { return AmountTable[row][COLUMN_LIRE]; }
std::string Entry(int row, int column) { return EntryTable[row][column].Text(); }
std::string Field(int screenRow, int firstColumn, int width) {
  return RowText(screenRow).substr(firstColumn - 1, width);
}

// The totals as exact sums of the cells' whole cents and lire, worked out
// here apart from the program.
void ExpectTotalsAreTheExactSums(const std::string& keys) {
  for (int c = 0; c < CURRENCY_COLUMNS; ++c) {
    int64_t u[AMOUNT_ROWS];
    for (int r = 0; r < AMOUNT_ROWS; ++r)
      u[r] = c == COLUMN_EURO ? std::llround(AmountTable[r][c] * 100)
                              : static_cast<int64_t>(AmountTable[r][c]);
    const bool cents = c == COLUMN_EURO;
    const int64_t cash = u[ROW_B1] + u[ROW_B2];
    EXPECT_TRUE(test::HoldsUnits(TotalsTable[TOTAL_CASH][c], cash, cents))
        << keys << " column " << c << ": " << TotalsTable[TOTAL_CASH][c];
    EXPECT_TRUE(test::HoldsUnits(TotalsTable[TOTAL_CHANGE_DUE][c],
                                 cash > u[ROW_A] ? cash - u[ROW_A] : 0, cents))
        << keys << " column " << c << ": " << TotalsTable[TOTAL_CHANGE_DUE][c];
    EXPECT_TRUE(test::HoldsUnits(TotalsTable[TOTAL_CHANGE][c], u[ROW_C1] + u[ROW_C2], cents))
        << keys << " column " << c << ": " << TotalsTable[TOTAL_CHANGE][c];
  }
}

TEST(Conversion, TypedAmountsConvertExactlyWithHalvesUp) {
  // Row A unless another is named. Euro cells such as 0.29, 0.57 and -0.28,
  // whose doubles times 100 lie just below a whole number, check that the
  // totals round each cell to its cents rather than cut it.
  struct Case {
    const char* keys;
    double euro, lire;
    int row = ROW_A;
  } const cases[] = {
      {"1", 0.01, 19},
      {"100", 1.00, 1936},
      {"1000", 10.00, 19363},
      {"1250", 12.50, 24203},
      {"5000", 50.00, 96814},
      {"15000", 150.00, 290441},
      {"10000000", 100000.00, 193627000},
      {"{RIGHT}10", 0.01, 10},
      {"{RIGHT}9", 0.00, 9},
      {"{RIGHT}1000", 0.52, 1000},
      {"{RIGHT}5000", 2.58, 5000},
      {"{RIGHT}24000", 12.39, 24000},
      {"{RIGHT}24203", 12.50, 24203},
      {"{DOWN}{DOWN}29", 0.29, 562, ROW_B2},
      {"{DOWN}29", -0.29, -562, ROW_B2},
      {"{DOWN}{DOWN}29{DOWN}57", -0.28, -542, ROW_C2},
      {"{DOWN}{DOWN}{DOWN}{DOWN}58", -0.58, -1123, ROW_C1},
  };
  for (const Case& c : cases) {
    Type(c.keys);
    EXPECT_EQ(Euro(c.row), c.euro) << c.keys;
    EXPECT_EQ(Lire(c.row), c.lire) << c.keys;
    ExpectTotalsAreTheExactSums(c.keys);
  }
  // On screen: 0.29 in B2 makes the cash total and the change due 0.29.
  Type("{DOWN}{DOWN}29");
  EXPECT_EQ(Field(21, 33, 12), "        0.29");
  EXPECT_EQ(Field(24, 33, 12), "        0.29");
  Type("{DOWN}{DOWN}29{DOWN}57");
  EXPECT_EQ(Field(30, 33, 12), "        0.29");
}

TEST(Conversion, NegativeLireRoundLikeTheirMagnitude) {
  EXPECT_EQ(LireToEuro(-14522), -750);
  EXPECT_EQ(LireToEuro(-14725), -760);
  EXPECT_EQ(LireToEuro(-5), 0);
  for (int64_t lire = -300000; lire <= 300000; lire += 7)
    EXPECT_EQ(LireToEuro(-lire), -LireToEuro(lire));
}

TEST(Conversion, EuroToLireIsTheNearestWholeLira) {
  // |10000 L - 193627 c| <= 5000, and a tie only ever goes up.
  for (int64_t c = 0; c <= 2000000; c += 13) {
    const int64_t error = EuroToLire(c) * 10000 - c * 193627;
    ASSERT_LE(error, 5000) << c;
    ASSERT_GT(error, -5000) << c;
  }
}

TEST(Sale, TheWholeSale) {
  Type("1250");
  EXPECT_EQ(Euro(ROW_A), 12.50);
  EXPECT_EQ(Lire(ROW_A), 24203);

  Type("1250{DOWN}1000");
  EXPECT_EQ(Euro(ROW_B1), 10.00);
  EXPECT_EQ(Lire(ROW_B1), 19363);
  EXPECT_EQ(Lire(ROW_B2), 4840);
  EXPECT_EQ(Euro(ROW_B2), 2.50);
  EXPECT_EQ(TotalsTable[TOTAL_CASH][COLUMN_EURO], 12.50);
  EXPECT_EQ(TotalsTable[TOTAL_CASH][COLUMN_LIRE], 24203);
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE_DUE][COLUMN_EURO], 0);
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE_DUE][COLUMN_LIRE], 0);

  Type("1250{DOWN}1000{DOWN}{RIGHT}5000");
  EXPECT_EQ(Lire(ROW_B2), 5000);
  EXPECT_EQ(Euro(ROW_B2), 2.58);
  EXPECT_EQ(TotalsTable[TOTAL_CASH][COLUMN_EURO], 12.58);
  EXPECT_EQ(TotalsTable[TOTAL_CASH][COLUMN_LIRE], 24363);
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE_DUE][COLUMN_EURO], 0.08);
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE_DUE][COLUMN_LIRE], 160);

  const auto run = Type("1250{DOWN}1000{DOWN}{RIGHT}5000{DOWN}{LEFT}8");
  EXPECT_EQ(run.beeps, 0u);
  EXPECT_EQ(Euro(ROW_C1), 0.08);
  EXPECT_EQ(Lire(ROW_C1), 155);
  EXPECT_EQ(Lire(ROW_C2), 5);
  EXPECT_EQ(Euro(ROW_C2), 0.00);
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE][COLUMN_EURO], 0.08);
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE][COLUMN_LIRE], 160);

  // On screen: C1, C2, the change due and the change total.
  EXPECT_EQ(Field(27, 33, 12), "        0.08");
  EXPECT_EQ(Field(27, 56, 11), "        155");
  EXPECT_EQ(Field(28, 33, 12), "        0.00");
  EXPECT_EQ(Field(28, 56, 11), "          5");
  EXPECT_EQ(Field(24, 33, 12), "        0.08");
  EXPECT_EQ(Field(24, 56, 11), "        160");
  EXPECT_EQ(Field(30, 33, 12), "        0.08");
  EXPECT_EQ(Field(30, 56, 11), "        160");
}

TEST(Sale, ColumnsThatDisagreeByACent) {
  Type("{RIGHT}24000{DOWN}{LEFT}2000");
  EXPECT_EQ(Euro(ROW_A), 12.39);
  EXPECT_EQ(Lire(ROW_B1), 38725);
  EXPECT_EQ(Lire(ROW_B2), -14725);
  EXPECT_EQ(Euro(ROW_B2), -7.60);
  EXPECT_EQ(TotalsTable[TOTAL_CASH][COLUMN_EURO], 12.40);
  EXPECT_EQ(TotalsTable[TOTAL_CASH][COLUMN_LIRE], 24000);
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE_DUE][COLUMN_EURO], 0.01);
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE_DUE][COLUMN_LIRE], 0);
  EXPECT_EQ(Field(19, 33, 12), "       -7.60");
  EXPECT_EQ(Field(19, 56, 11), "     -14725");
  EXPECT_EQ(Field(24, 33, 12), "        0.01");
  EXPECT_EQ(Field(24, 56, 11), "          0");
}

TEST(Sale, EditingThePriceLeavesTheBalanceAndTheChangeDueNeverGoesNegative) {
  Type("1250{DOWN}1000{UP}0");
  EXPECT_EQ(Euro(ROW_A), 125.00);
  EXPECT_EQ(Euro(ROW_B2), 2.50);
  EXPECT_EQ(Lire(ROW_B2), 4840);
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE_DUE][COLUMN_EURO], 0);
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE_DUE][COLUMN_LIRE], 0);
  EXPECT_EQ(Field(24, 33, 12), "        0.00");
}

TEST(Sale, ChangeBeyondTheChangeDueMakesTheResidualNegative) {
  const std::string sale = "1250{DOWN}1000{DOWN}{RIGHT}5000";  // 160 lire due
  Type(sale + "{DOWN}{LEFT}10");
  EXPECT_EQ(Lire(ROW_C1), 194);
  EXPECT_EQ(Lire(ROW_C2), -34);
  EXPECT_EQ(Euro(ROW_C2), -0.02);
  Type(sale + "{DOWN}{DOWN}200");
  EXPECT_EQ(Lire(ROW_C2), 200);
  EXPECT_EQ(Lire(ROW_C1), -40);
  EXPECT_EQ(Euro(ROW_C1), -0.02);
}

TEST(Entries, TheStringContinuesApartFromTheAmountShown) {
  Type("1250{RIGHT}5");
  EXPECT_EQ(Lire(ROW_A), 5);
  EXPECT_EQ(Euro(ROW_A), 0.00);
  EXPECT_EQ(Entry(ROW_A, COLUMN_LIRE), "05");
  Type("1250{RIGHT}5{LEFT}0");
  EXPECT_EQ(Entry(ROW_A, COLUMN_EURO), "012500");
  EXPECT_EQ(Euro(ROW_A), 125.00);
  EXPECT_EQ(Lire(ROW_A), 242034);

  // A recomputed row keeps its own strings.
  Type("1250{DOWN}1000");
  EXPECT_EQ(Entry(ROW_B2, COLUMN_EURO), "0");
  EXPECT_EQ(Entry(ROW_B2, COLUMN_LIRE), "0");
  Type("1250{DOWN}1000{DOWN}{RIGHT}5000");
  EXPECT_EQ(Lire(ROW_B2), 5000);
  EXPECT_EQ(Euro(ROW_B2), 2.58);
}

TEST(Entries, BackspaceDownToAnEmptyStringThenSilenceThenSeven) {
  struct Step {
    const char* keys;
    double euro;
    const char* entry;
    uint64_t beeps;
  } const steps[] = {
      {"1250", 12.50, "01250", 0},
      {"1250{BS}", 1.25, "0125", 0},
      {"1250{BS}{BS}", 0.12, "012", 0},
      {"1250{BS}{BS}{BS}", 0.01, "01", 0},
      {"1250{BS}{BS}{BS}{BS}", 0.00, "0", 0},
      {"1250{BS}{BS}{BS}{BS}{BS}", 0.00, "", 0},
      {"1250{BS}{BS}{BS}{BS}{BS}{BS}{BS}", 0.00, "", 0},
      {"1250{BS}{BS}{BS}{BS}{BS}{BS}7", 0.07, "7", 0},
  };
  for (const Step& s : steps) {
    const auto run = Type(s.keys);
    EXPECT_EQ(Euro(ROW_A), s.euro) << s.keys;
    EXPECT_EQ(Entry(ROW_A, COLUMN_EURO), s.entry) << s.keys;
    EXPECT_EQ(run.beeps, s.beeps) << s.keys;
  }
  EXPECT_EQ(Lire(ROW_A), 136);  // 0.07 euro
}

TEST(Entries, CClearsTheFieldAndRecomputesLikeAnyEdit) {
  Type("1250c");
  EXPECT_EQ(Euro(ROW_A), 0);
  EXPECT_EQ(Lire(ROW_A), 0);
  EXPECT_EQ(Entry(ROW_A, COLUMN_EURO), "00");
  Type("1250c5");
  EXPECT_EQ(Euro(ROW_A), 0.05);
  EXPECT_EQ(Entry(ROW_A, COLUMN_EURO), "005");

  // C and Backspace in B1 recompute B2: after C, B2 equals A.
  Type("1250{DOWN}1000C");
  EXPECT_EQ(Euro(ROW_B2), 12.50);
  EXPECT_EQ(Lire(ROW_B2), 24203);
  Type("1250{DOWN}1000{BS}");
  EXPECT_EQ(Euro(ROW_B1), 1.00);
  EXPECT_EQ(Lire(ROW_B2), 24203 - 1936);
}

// Keys after the start, the amounts a row (A unless another is named) shows,
// and how many of the keys beep.
struct LimitCase {
  const char* keys;
  double euro, lire;
  uint64_t beeps;
  int row = ROW_A;
};

TEST(Limits, TheLastDigitAcceptedAndTheFirstRefused) {
  const LimitCase cases[] = {
      {"5164568", 51645.68, 99999981, 0},
      {"51645689", 516456.89, 999999982, 0},
      {"516456890", 516456.89, 999999982, 1},
      {"5164569", 51645.69, 100000000, 0},
      {"51645690", 51645.69, 100000000, 1},
      {"{RIGHT}193626970", 99999.98, 193626970, 0},
      {"{RIGHT}1936269709", 999999.85, 1936269709, 0},
      {"{RIGHT}19362697090", 999999.85, 1936269709, 1},
      {"{RIGHT}193626971", 99999.99, 193626971, 0},
      {"{RIGHT}1936269710", 99999.99, 193626971, 1},
      // 100000.00 euro: both columns refuse digits, Backspace and C.
      {"10000000", 100000.00, 193627000, 0},
      {"100000005{BS}c{RIGHT}5{BS}C", 100000.00, 193627000, 6},
      // A LIRE emptied by Backspace: seven nines, the eighth refused, an 8 taken.
      {"{RIGHT}{BS}9999999", 5164.57, 9999999, 0},
      {"{RIGHT}{BS}99999999", 5164.57, 9999999, 1},
      {"{RIGHT}{BS}99999998", 51645.69, 99999998, 0},
      // B2 LIRE's string runs on past ten digits while B1 brings its amount
      // back to 0: the twelve digits read 10000000005 lire, out of range.
      {"{DOWN}{DOWN}{RIGHT}1000000000", 516456.90, 1000000000, 0, ROW_B2},
      {"{DOWN}{DOWN}{RIGHT}1000000000{UP}{LEFT}0{DOWN}{RIGHT}5", 0.00, 0, 1, ROW_B2},
      {"{DOWN}{DOWN}{RIGHT}1000000000{UP}{LEFT}0{DOWN}{RIGHT}{BS}5", 516456.90, 1000000005, 0,
       ROW_B2},
      // A row recomputed beyond the 32-bit range is taken: C2 after the
      // largest typed LIRE amount in A and in C1.
      {"{RIGHT}1936269709{DOWN}{DOWN}{DOWN}1936269709", 999999.85, 1936269709, 0, ROW_C1},
      {"{RIGHT}1936269709{DOWN}{DOWN}{DOWN}1936269709", -1999999.70, -3872539418, 0, ROW_C2},
  };
  for (const LimitCase& c : cases) {
    const auto run = Type(c.keys);
    EXPECT_EQ(Euro(c.row), c.euro) << c.keys;
    EXPECT_EQ(Lire(c.row), c.lire) << c.keys;
    EXPECT_EQ(run.beeps, c.beeps) << c.keys;
  }
  Type("100000005{BS}c{RIGHT}5{BS}C");
  EXPECT_EQ(Field(15, 33, 12), "   100000.00");
  EXPECT_EQ(Field(15, 56, 11), "  193627000");
  Type("100000005{BS}c{RIGHT}5{BS}Cr");
  EXPECT_EQ(Field(15, 33, 12), "        0.00");
  EXPECT_EQ(Field(15, 56, 11), "          0");
}

TEST(Limits, ARefusedDigitChangesNothing) {
  Type("5164569");
  const double before[2] = {Euro(ROW_A), Lire(ROW_A)};
  const auto run = Type("51645697{DOWN}");
  EXPECT_EQ(run.beeps, 1u);
  EXPECT_EQ(Entry(ROW_A, COLUMN_EURO), "05164569");
  EXPECT_EQ(Euro(ROW_A), before[0]);
  EXPECT_EQ(Lire(ROW_A), before[1]);
  EXPECT_EQ(FieldCursor.row, ROW_B1);
}

TEST(Limits, AConversionOutsideThe32BitRangeIsRefusedAndTheFormGoesOn) {
  // B2's string runs ahead of its amount, which B1 keeps recomputing.
  auto run = Type("{DOWN}{DOWN}10000000{UP}1{DOWN}0");
  EXPECT_EQ(Euro(ROW_B2), 1000000.00);
  EXPECT_EQ(Lire(ROW_B2), 1936270000);
  EXPECT_EQ(run.beeps, 0u);

  run = Type("{DOWN}{DOWN}10000000{UP}1{DOWN}0{UP}1{DOWN}0");
  EXPECT_EQ(run.beeps, 1u);
  EXPECT_EQ(Entry(ROW_B2, COLUMN_EURO), "0100000000");
  EXPECT_EQ(Lire(ROW_B2), -213);
  EXPECT_EQ(Euro(ROW_B2), -0.11);

  run = Type("{DOWN}{DOWN}10000000{UP}1{DOWN}0{UP}1{DOWN}0{UP}{UP}1250{DOWN}c");
  EXPECT_EQ(run.beeps, 1u);
  EXPECT_EQ(Euro(ROW_A), 12.50);
  EXPECT_EQ(Lire(ROW_B2), 24203);
}

TEST(Limits, ARowRecomputedBeyondThe32BitRangeShowsWhole) {
  const auto run = Type("{RIGHT}1936269709{DOWN}{DOWN}{DOWN}1936269709");
  EXPECT_EQ(run.beeps, 0u);
  EXPECT_EQ(Field(27, 33, 12), "   999999.85");
  EXPECT_EQ(Field(27, 56, 11), " 1936269709");
  EXPECT_EQ(Field(28, 33, 12), " -1999999.70");
  EXPECT_EQ(Field(28, 56, 11), "-3872539418");
  EXPECT_EQ(Field(30, 33, 12), "  -999999.85");
  EXPECT_EQ(Field(30, 56, 11), "-1936269709");
  EXPECT_EQ(TotalsTable[TOTAL_CHANGE][COLUMN_LIRE], -1936269709);
  ExpectTotalsAreTheExactSums("C2 beyond 32 bits");
}

TEST(Limits, AHeldKeyNeverReachesABound) {
  // Thousands of zeros through the whole program, then a digit: only the
  // last ten characters count, and nothing beeps.
  for (const char* field : {"", "{RIGHT}"}) {
    const std::string keys = field + std::string(4096, '0') + "5";
    const auto run = Type(keys);
    EXPECT_EQ(run.beeps, 0u) << field;
    EXPECT_EQ(Euro(ROW_A), *field ? 0.00 : 0.05) << field;
    EXPECT_EQ(Lire(ROW_A), *field ? 5 : 97) << field;
    EXPECT_EQ(EntryTable[ROW_A][*field ? COLUMN_LIRE : COLUMN_EURO].length, 4098u) << field;
  }

  // A whole day of a held 0 key, straight through the edit as the key
  // handling calls it, then 5, Backspace over it and 7.
  Type("");
  constexpr uint64_t DAY_OF_ZEROS = 2600000;
  for (uint64_t i = 0; i < DAY_OF_ZEROS; ++i) ASSERT_TRUE(EditField(ROW_A, COLUMN_EURO, "0")) << i;
  ASSERT_TRUE(EditField(ROW_A, COLUMN_EURO, "5"));
  const EntryString& entry = EntryTable[ROW_A][COLUMN_EURO];
  EXPECT_EQ(entry.length, DAY_OF_ZEROS + 2);
  EXPECT_EQ(entry.runCount, 2u);
  EXPECT_EQ(Euro(ROW_A), 0.05);
  EXPECT_EQ(Lire(ROW_A), 97);
  EntryTable[ROW_A][COLUMN_EURO].RemoveLast();
  ASSERT_TRUE(EditField(ROW_A, COLUMN_EURO, ""));
  EXPECT_EQ(Euro(ROW_A), 0.00);
  EXPECT_EQ(entry.runCount, 1u);
  ASSERT_TRUE(EditField(ROW_A, COLUMN_EURO, "7"));
  EXPECT_EQ(Euro(ROW_A), 0.07);
  EXPECT_EQ(entry.length, DAY_OF_ZEROS + 2);
}

TEST(Limits, BackspaceWalksBackOverEveryDigitAfterALongRun) {
  // B2 EURO: thousands of zeros, then 1 to 8, with B1 bringing the amount
  // back to 0 before every digit; the 9 would read 1234567.89 euro, whose
  // lire leave the 32-bit range. Backspace then gives back every earlier
  // string, each read from its last ten characters.
  const std::string zeros(5000, '0');
  std::string keys = "{DOWN}{DOWN}" + zeros;
  for (char d = '1'; d <= '8'; ++d) keys += std::string(1, d) + "{UP}c{DOWN}";
  auto run = Type(keys + "9");
  EXPECT_EQ(run.beeps, 1u);
  std::string typed = "0" + zeros + "12345678";
  EXPECT_EQ(Entry(ROW_B2, COLUMN_EURO), typed);
  EXPECT_EQ(EntryTable[ROW_B2][COLUMN_EURO].runCount, 9u);
  for (int removed = 1; removed <= 9; ++removed) {
    keys += "{UP}c{DOWN}{BS}";
    run = Type(keys);
    EXPECT_EQ(run.beeps, 0u) << removed;
    typed.pop_back();
    EXPECT_EQ(Entry(ROW_B2, COLUMN_EURO), typed) << removed;
    EXPECT_EQ(std::llround(Euro(ROW_B2) * 100), ReadEntryAmount(typed, COLUMN_EURO)) << removed;
  }
}

}  // namespace
}  // namespace nus
