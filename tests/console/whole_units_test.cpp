// The quick rounding of whole cents and whole lire against the general
// rounding through the 16-digit decimal form: the same sign and digits
// wherever the quick way answers, over whole ranges, around every boundary
// and at random, and the quick way answering for every amount the
// calculator can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/amount_format.h"

namespace nus {
namespace {

struct Checked {
  uint64_t answered = 0;  // values the quick way took
  uint64_t mismatches = 0;
  std::string first;  // the first mismatch, for the failure message
};

// Both ways for one value; a value the quick way declines is left to the
// general way alone, which is what RoundToMask does with it.
void Check(const AmountMask& mask, double value, Checked& checked) {
  RoundedAmount quick, general;
  if (!RoundWholeUnits(mask, value, quick)) return;
  ++checked.answered;
  RoundByDecimalForm(mask, value, general);
  if (quick.negative == general.negative && quick.length == general.length &&
      std::memcmp(quick.digits, general.digits, static_cast<size_t>(quick.length)) == 0)
    return;
  if (checked.mismatches++ == 0) {
    char text[200];
    std::snprintf(text, sizeof text, "%s %.17g: quick %c%.*s, general %c%.*s", mask.text, value,
                  quick.negative ? '-' : '+', quick.length, quick.digits,
                  general.negative ? '-' : '+', general.length, general.digits);
    checked.first = text;
  }
}

// The double a whole number of units is held as (cents / 100, lire) and its
// negative; around them, when asked, the doubles either side and values
// near the margin and the half.
void CheckUnits(const AmountMask& mask, int64_t units, Checked& checked, bool around = true) {
  const double scale = mask.decimals == 2 ? 100.0 : 1.0;
  const double value = static_cast<double>(units) / scale;
  Check(mask, value, checked);
  Check(mask, -value, checked);
  if (!around) return;
  for (double v : {value, -value}) {
    Check(mask, std::nextafter(v, std::numeric_limits<double>::infinity()), checked);
    Check(mask, std::nextafter(v, -std::numeric_limits<double>::infinity()), checked);
  }
  // Halfway to the next unit, and a little to either side of a half, where
  // the quick way must decline or agree.
  for (double off : {0.5, 0.5 - 1.0 / 64, 0.5 + 1.0 / 64, 1.0 / 16, 1.0 / 16 + 1e-9, 0.25}) {
    const double near = (static_cast<double>(units) + off) / scale;
    Check(mask, near, checked);
    Check(mask, -near, checked);
  }
}

struct Span {
  const char* name;
  std::vector<int64_t> starts;  // each start and the next `count` units
  int64_t count;
  bool around;  // the neighbours of each too
};

int64_t Power(int64_t base, int exponent) {
  int64_t p = 1;
  for (int i = 0; i < exponent; ++i) p *= base;
  return p;
}

std::vector<int64_t> AroundPowers(int64_t base, int last, int64_t before) {
  std::vector<int64_t> starts;
  for (int e = 0; e <= last; ++e) starts.push_back(std::max<int64_t>(0, Power(base, e) - before));
  return starts;
}

const int64_t LIMIT = static_cast<int64_t>(WHOLE_UNITS_LIMIT);

const Span SPANS[] = {
    // Every amount up to 20000.00 euro and every lira up to two million.
    {"EveryUnitUpToTwoMillion", {0}, 2000001, false},
    // Where the digit count, the decimal form's exponent or the binary
    // exponent changes.
    {"AroundPowersOfTen", AroundPowers(10, 12, 1000), 2001, true},
    {"AroundPowersOfTwo", AroundPowers(2, 40, 1000), 2001, true},
    // The calculator's reach (2^33 units) and the quick way's own limit.
    {"AroundTheReachAndTheLimit", {(int64_t{1} << 33) - 5000, LIMIT - 5000}, 10001, true},
};

// Cases print as their names.
void PrintTo(const Span& span, std::ostream* os) { *os << span.name; }

class WholeUnits : public ::testing::TestWithParam<Span> {};

TEST_P(WholeUnits, AgreeWithTheDecimalForm) {
  for (const AmountMask* mask : {&EURO_MASK, &LIRE_MASK}) {
    Checked checked;
    for (int64_t start : GetParam().starts)
      for (int64_t u = start; u < start + GetParam().count; ++u)
        CheckUnits(*mask, u, checked, GetParam().around);
    EXPECT_EQ(checked.mismatches, 0u) << checked.first;
    EXPECT_GT(checked.answered, 0u) << mask->text;
  }
}

INSTANTIATE_TEST_SUITE_P(Spans, WholeUnits, ::testing::ValuesIn(SPANS),
                         [](const ::testing::TestParamInfo<Span>& info) {
                           return std::string(info.param.name);
                         });

TEST(WholeUnitsAtRandom, AgreeWithTheDecimalForm) {
  std::mt19937_64 random(20020101);  // fixed: the same values every run
  for (const AmountMask* mask : {&EURO_MASK, &LIRE_MASK}) {
    Checked units, uniform, bits;
    std::uniform_int_distribution<int64_t> anyUnits(0, LIMIT - 1);
    std::uniform_real_distribution<double> anyMagnitude(0, WHOLE_UNITS_LIMIT / 100);
    for (int i = 0; i < 200000; ++i) {
      CheckUnits(*mask, anyUnits(random), units);
      // Any double below the limit, most of them far from whole units...
      const double v = anyMagnitude(random) * (mask->decimals ? 1.0 : 100.0);
      Check(*mask, v, uniform);
      Check(*mask, -v, uniform);
      // ...and any bit pattern at all.
      const uint64_t pattern = random();
      double d;
      std::memcpy(&d, &pattern, sizeof d);
      Check(*mask, d, bits);
    }
    EXPECT_EQ(units.mismatches, 0u) << units.first;
    EXPECT_EQ(uniform.mismatches, 0u) << uniform.first;
    EXPECT_EQ(bits.mismatches, 0u) << bits.first;
    EXPECT_GT(uniform.answered, 0u) << mask->text;
  }
}

// When the quick way answers and when it leaves the value to the decimal
// form.
struct Answer {
  const char* name;
  const AmountMask* mask;
  double value;
  bool answered;
};

const Answer ANSWERS[] = {
    {"ZeroCents", &EURO_MASK, 0.0, true},
    {"NegativeZero", &EURO_MASK, -0.0, true},
    {"WholeCents", &EURO_MASK, 1936.27, true},
    {"CentsNotExactInBinary", &EURO_MASK, 0.29, true},
    {"NegativeCents", &EURO_MASK, -4436363.76, true},
    {"WidestReachableEuro", &EURO_MASK, -85899345.91, true},
    {"HalfACent", &EURO_MASK, 0.125, false},
    {"ThreeDecimals", &EURO_MASK, 2.675, false},
    {"TinyNegative", &EURO_MASK, -0.004, false},
    {"DifferenceOfTenths", &EURO_MASK, 0.30 - (0.10 + 0.20), true},
    {"WholeLire", &LIRE_MASK, 242131, true},
    {"NegativeLire", &LIRE_MASK, -8589934591.0, true},
    {"EuroAmountInLire", &LIRE_MASK, 5.16, false},
    {"HalfALira", &LIRE_MASK, 2.5, false},
    {"LastBelowTheLimit", &LIRE_MASK, WHOLE_UNITS_LIMIT - 1, true},
    {"TheLimit", &LIRE_MASK, WHOLE_UNITS_LIMIT, false},
    {"LimitInCents", &EURO_MASK, WHOLE_UNITS_LIMIT / 100, false},
    {"Infinity", &LIRE_MASK, std::numeric_limits<double>::infinity(), false},
    {"NotANumber", &EURO_MASK, std::numeric_limits<double>::quiet_NaN(), false},
    {"SmallestDouble", &EURO_MASK, std::numeric_limits<double>::denorm_min(), true},
};

void PrintTo(const Answer& answer, std::ostream* os) { *os << answer.name; }

class WholeUnitsAnswer : public ::testing::TestWithParam<Answer> {};

TEST_P(WholeUnitsAnswer, OnlyForWholeUnitsBelowTheLimit) {
  const Answer& a = GetParam();
  RoundedAmount quick;
  EXPECT_EQ(RoundWholeUnits(*a.mask, a.value, quick), a.answered);
  if (a.answered) {
    Checked checked;
    Check(*a.mask, a.value, checked);
    EXPECT_EQ(checked.mismatches, 0u) << checked.first;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, WholeUnitsAnswer, ::testing::ValuesIn(ANSWERS),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace nus
