// The euro and lire fields: width, alignment, rounding, sign and overflow.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "console/amount_format.h"
#include "console/host.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"
#include "support/run_script.h"

namespace nus {
namespace {

std::string Field(const AmountMask& mask, double value) {
  char out[AMOUNT_FIELD_MAX];
  return std::string(out, static_cast<size_t>(FormatAmount(mask, value, out)));
}

struct Row {
  double value;
  const char* euro;
  size_t euroWidth;
  const char* lire;
  size_t lireWidth;
};

// The worked examples first, then the cases that catch sign and rounding
// faults. Blanks are blanks; every field is the whole text of one write.
const Row ROWS[] = {
    {0, "        0.00", 12, "          0", 11},
    {5.16, "        5.16", 12, "          5", 11},
    {1936.27, "     1936.27", 12, "       1936", 11},
    {-5.16, "       -5.16", 12, "         -5", 11},
    {0.5, "        0.50", 12, "          1", 11},
    {-0.5, "       -0.50", 12, "         -1", 11},
    {0.005, "        0.01", 12, "          0", 11},
    {0.004999, "        0.00", 12, "          0", 11},
    {-0.004, "       -0.00", 12, "         -0", 11},
    {-0.0, "        0.00", 12, "          0", 11},
    {2.675, "        2.68", 12, "          3", 11},
    {0.125, "        0.13", 12, "          0", 11},
    {2.5, "        2.50", 12, "          3", 11},
    {-2.5, "       -2.50", 12, "         -3", 11},
    {99999999.99, " 99999999.99", 12, "  100000000", 11},
    {123456789.99, "123456789.99", 12, "  123456790", 11},
    {-99999999.99, "-99999999.99", 12, " -100000000", 11},
    {999999999.995, "%1000000000.00", 14, " 1000000000", 11},
    {1000000000, "%1000000000.00", 14, " 1000000000", 11},
    {-1000000000, "%-1000000000.00", 15, "-1000000000", 11},
    {12345678901, "%12345678901.00", 15, "12345678901", 11},
    {-12345678901, "%-12345678901.00", 16, "%-12345678901", 13},
    {10000000000000, "% 10000000.00D+06", 17, "%10000000000000", 15},
    {-0.4, "       -0.40", 12, "         -0", 11},
    {0.30 - (0.10 + 0.20), "       -0.00", 12, "         -0", 11},
    {1.5, "        1.50", 12, "          2", 11},
    {-123456789.99, "%-123456789.99", 14, " -123456790", 11},
    {9999999999.996, "%10000000000.00", 15, "10000000000", 11},
    // The widest amounts the work screen reaches: recomputed rows past 32
    // bits, and the bound 2^33 lire they stay below.
    {-3872539418, "%-3872539418.00", 15, "-3872539418", 11},
    {-1999999.70, " -1999999.70", 12, "   -2000000", 11},
    {-8589934591, "%-8589934591.00", 15, "-8589934591", 11},
    {-4436363.76, " -4436363.76", 12, "   -4436364", 11},
};

// The shortest text that reads back as the value.
std::string ShortestText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void PrintTo(const Row& row, std::ostream* os) {
  *os << ShortestText(row.value) << " -> \"" << row.euro << "\" and \"" << row.lire << "\"";
}

// A case is named after its value: 5.16 is 5_16, -0.5 minus_0_5, 1e-17 1e_minus_17.
std::string ValueName(double value) {
  std::string name;
  for (char c : ShortestText(value)) {
    if (c == '-') {
      name += "minus_";
    } else if (c == '.') {
      name += '_';
    } else if (c == 'e') {
      name += "e_";
    } else if (c != '+') {
      name += c;
    }
  }
  return name;
}

class AmountFields : public ::testing::TestWithParam<Row> {};

TEST_P(AmountFields, EuroAndLire) {
  const Row& row = GetParam();
  const std::string euro = Field(EURO_MASK, row.value);
  const std::string lire = Field(LIRE_MASK, row.value);
  EXPECT_EQ(euro, row.euro) << row.value;
  EXPECT_EQ(euro.size(), row.euroWidth) << row.value;
  EXPECT_EQ(lire, row.lire) << row.value;
  EXPECT_EQ(lire.size(), row.lireWidth) << row.value;
}

INSTANTIATE_TEST_SUITE_P(Table, AmountFields, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return ValueName(info.param.value);
                         });

TEST(AmountFields, ExponentialMantissaCarriesIntoTheExponent) {
  // 99999999999999.9 rounds at its tenth digit to 1.000000000 x 10^14.
  EXPECT_EQ(Field(EURO_MASK, 99999999999999.9), "% 10000000.00D+07");
  EXPECT_EQ(Field(LIRE_MASK, -1e20), "%-1000000000D+11");
}

// Far outside the calculator's amounts: every double still gives a bounded
// field, three exponent digits where it needs them.
TEST(AmountFields, ExtremeDoublesStayWithinTheFieldBuffer) {
  using Limits = std::numeric_limits<double>;
  const struct {
    double value;
    const char* euro;
    const char* lire;
  } cases[] = {
      {Limits::max(), "% 17976931.35D+301", "% 1797693135D+299"},
      {-Limits::max(), "%-17976931.35D+301", "%-1797693135D+299"},
      {Limits::denorm_min(), "        0.00", "          0"},
      {-Limits::denorm_min(), "       -0.00", "         -0"},
      {Limits::infinity(), "%INF", "%INF"},
      {-Limits::infinity(), "%-INF", "%-INF"},
      {Limits::quiet_NaN(), "%NAN", "%NAN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Field(EURO_MASK, c.value), c.euro) << c.value;
    EXPECT_EQ(Field(LIRE_MASK, c.value), c.lire) << c.value;
  }
}

class AmountFieldOnScreen : public test::BlankScreenTest {};

TEST_F(AmountFieldOnScreen, OverflowAtColumn56EndsBeforeColumn80) {
  SetForeground(10);
  SetCursor(19, 56);
  WriteFormatted(LIRE_MASK, -12345678901.0);
  EXPECT_EQ(test::RowText(19), test::Padded(std::string(55, ' ') + "%-12345678901"));
  EXPECT_EQ(test::RowColours(19).substr(55, 13), std::string(13, 'a'));
  EXPECT_EQ(test::RowText(20), test::Padded(""));
  EXPECT_EQ(Screen.cursorRow, 20);
  EXPECT_EQ(Screen.cursorColumn, 1);
}

TEST_F(AmountFieldOnScreen, FieldPastColumn80ContinuesOnTheNextRow) {
  // No fit rule: the field starts where the cursor is and the character
  // output carries it on at column 1 of the next row.
  SetForeground(11);
  SetCursor(19, 75);
  WriteFormatted(EURO_MASK, 5.16);
  EXPECT_EQ(test::RowText(19), test::Padded(""));  // blanks are drawn, not shown
  EXPECT_EQ(test::RowColours(19).substr(74), std::string(6, 'b'));
  EXPECT_EQ(test::RowText(20), test::Padded("  5.16"));
  EXPECT_EQ(Screen.cursorRow, 21);
  EXPECT_EQ(Screen.cursorColumn, 1);
}

}  // namespace
}  // namespace nus
