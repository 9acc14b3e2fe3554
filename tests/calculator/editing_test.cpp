// Typing into the form through the real key path: conversions, the
// acceptance tests and their limits, strings kept apart from the amounts,
// Backspace and C, the balance, the residual change and the totals.
#include <gtest/gtest.h>

#include <string>

#include "calculator/arithmetic.h"
#include "calculator/calculator_state.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::RowText;
using test::RunScript;

// The first key of every script ends the presentation.
test::ScriptRun Type(const std::string& keys) { return RunScript("x" + keys); }

double Euro(int row) { return AmountTable[row][COLUMN_EURO]; }
double Lire(int row) { return AmountTable[row][COLUMN_LIRE]; }
std::string Entry(int row, int column) { return std::string(EntryTable[row][column].View()); }
std::string Field(int screenRow, int firstColumn, int width) {
  return RowText(screenRow).substr(firstColumn - 1, width);
}

TEST(Conversion, TypedAmountsConvertExactlyWithHalvesUp) {
  struct Case {
    const char* keys;
    double euro, lire;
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
  };
  for (const Case& c : cases) {
    Type(c.keys);
    EXPECT_EQ(Euro(ROW_A), c.euro) << c.keys;
    EXPECT_EQ(Lire(ROW_A), c.lire) << c.keys;
  }
}

TEST(Conversion, NegativeLireRoundLikeTheirMagnitude) {
  EXPECT_EQ(LireToEuro(-14522), -750);
  EXPECT_EQ(LireToEuro(-14725), -760);
  EXPECT_EQ(LireToEuro(-5), 0);
  for (int64_t lire = -300000; lire <= 300000; lire += 7) EXPECT_EQ(LireToEuro(-lire), -LireToEuro(lire));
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

// Keys after the start, the amount A shows, and how many of the keys beep.
struct LimitCase {
  const char* keys;
  double euro, lire;
  uint64_t beeps;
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
  };
  for (const LimitCase& c : cases) {
    const auto run = Type(c.keys);
    EXPECT_EQ(Euro(ROW_A), c.euro) << c.keys;
    EXPECT_EQ(Lire(ROW_A), c.lire) << c.keys;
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

TEST(Limits, TheStringStorageBoundRefusesOneDigitMore) {
  // Zeros are always taken in a row at zero, so a held 0 key reaches the
  // bound; up to it the amount is read from the last ten digits as ever.
  const std::string fill(ENTRY_CAPACITY - 1 - 7, '0');
  auto run = Type(fill + "1234567");
  EXPECT_EQ(EntryTable[ROW_A][COLUMN_EURO].length, ENTRY_CAPACITY);
  EXPECT_EQ(Euro(ROW_A), 12345.67);
  EXPECT_EQ(Lire(ROW_A), 23904550);
  EXPECT_EQ(run.beeps, 0u);

  run = Type(fill + "12345671");
  EXPECT_EQ(run.beeps, 1u);
  EXPECT_EQ(EntryTable[ROW_A][COLUMN_EURO].length, ENTRY_CAPACITY);
  EXPECT_EQ(Euro(ROW_A), 12345.67);

  run = Type(fill + "1234567{BS}8");
  EXPECT_EQ(run.beeps, 0u);
  EXPECT_EQ(Euro(ROW_A), 12345.68);
  run = Type(fill + "1234567c");
  EXPECT_EQ(Entry(ROW_A, COLUMN_EURO), "00");
}

}  // namespace
}  // namespace nus
