// The euro and lire fields: width, alignment, rounding, sign and overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/amount_format.h"
#include "console/host.h"
#include "console/text_screen.h"
#include "platform/headless/headless_host.h"
#include "support/run_script.h"

namespace nus {
namespace {

std::string Field(const AmountMask& mask, double value) {
  char out[AMOUNT_FIELD_MAX];
  // The string is cut to the length FormatAmount returns, so leading blanks and the width of the
  // field are part of each comparison.
  return std::string(out, static_cast<size_t>(FormatAmount(mask, value, out)));
}

// One amount and its exact text under both masks. A field that fits is 12 characters wide in euro
// and 11 in lire; a leading '%' marks one that does not.
struct Row {
  double value;
  const char* euro;
  const char* lire;
};

// '.' in the expected texts below is a real point; blanks are blanks.
const Row ROWS[] = {
    {0, "        0.00", "          0"},
    {5.16, "        5.16", "          5"},
    {1936.27, "     1936.27", "       1936"},
    {-5.16, "       -5.16", "         -5"},
    {0.5, "        0.50", "          1"},
    {-0.5, "       -0.50", "         -1"},
    {0.005, "        0.01", "          0"},
    {0.004999, "        0.00", "          0"},
    {-0.004, "       -0.00", "         -0"},
    {-0.0, "        0.00", "          0"},
    {2.675, "        2.68", "          3"},
    {0.125, "        0.13", "          0"},
    {2.5, "        2.50", "          3"},
    {-2.5, "       -2.50", "         -3"},
    {99999999.99, " 99999999.99", "  100000000"},
    {123456789.99, "123456789.99", "  123456790"},
    {-99999999.99, "-99999999.99", " -100000000"},
    {999999999.995, "%1000000000.00", " 1000000000"},
    {1000000000, "%1000000000.00", " 1000000000"},
    {-1000000000, "%-1000000000.00", "-1000000000"},
    {12345678901, "%12345678901.00", "12345678901"},
    {-12345678901, "%-12345678901.00", "%-12345678901"},
    {10000000000000, "% 10000000.00D+06", "%10000000000000"},
    // Beyond the worked examples: the cases that catch sign and rounding faults.
    {-0.4, "       -0.40", "         -0"},
    {0.30 - (0.10 + 0.20), "       -0.00", "         -0"},
    {1.5, "        1.50", "          2"},
    {-123456789.99, "%-123456789.99", " -123456790"},
    {9999999999.996, "%10000000000.00", "10000000000"},
};

class AmountFields : public ::testing::TestWithParam<Row> {};

TEST_P(AmountFields, EuroAndLire) {
  const Row& row = GetParam();
  EXPECT_EQ(Field(EURO_MASK, row.value), row.euro) << row.value;
  EXPECT_EQ(Field(LIRE_MASK, row.value), row.lire) << row.value;
}

INSTANTIATE_TEST_SUITE_P(Table, AmountFields, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           // The index counts from 0 in table order, so a row inserted in the
                           // middle renames the cases after it. The amounts themselves could not
                           // serve, since test names may not hold points or minus signs.
                           return "row" + std::to_string(info.index);
                         });

// An overflowing field grows beyond its mask instead of being cut: the '%', the sign, eleven
// digits and ".00" make 16 characters for the last value. The first one goes to the exponential
// form, where '%', a blank, "10000000.00" and "D+06" make 17.
TEST(AmountFields, WidthsOfTheWorkedExamples) {
  EXPECT_EQ(Field(EURO_MASK, 10000000000000).size(), 17u);
  EXPECT_EQ(Field(LIRE_MASK, -12345678901).size(), 13u);
  EXPECT_EQ(Field(EURO_MASK, -12345678901).size(), 16u);
}

TEST(AmountFields, ExponentialMantissaCarriesIntoTheExponent) {
  // 99999999999999.9 rounds at its tenth digit to 1.000000000 x 10^14.
  EXPECT_EQ(Field(EURO_MASK, 99999999999999.9), "% 10000000.00D+07");
  // The lire mantissa is a whole number of ten digits, so 10^20 is written as 10^9 with exponent
  // 11.
  EXPECT_EQ(Field(LIRE_MASK, -1e20), "%-1000000000D+11");
}

class AmountFieldOnScreen : public test::BlankScreenTest {};

// The overflowing field takes 13 cells, columns 56 to 68, and so stays on its row. WriteFormatted
// also ends the line, which is why the cursor is found at the start of row 20 while that row is
// still blank.
TEST_F(AmountFieldOnScreen, OverflowAtColumn56EndsBeforeColumn80) {
  SetForeground(10);
  SetCursor(19, 56);
  WriteFormatted(LIRE_MASK, -12345678901.0);
  EXPECT_EQ(test::RowText(19).substr(55, 13), "%-12345678901");
  EXPECT_EQ(test::RowText(20), test::Padded(""));
  EXPECT_EQ(gText.cursorRow, 20);
  EXPECT_EQ(gText.cursorColumn, 1);
}

}  // namespace
}  // namespace nus
