#include "console/amount_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/text_screen.h"

namespace nus {

namespace {

constexpr int SIGNIFICANT = 16;

// The widest fields of the two masks fit the caller's buffer: the "%" form
// at the largest fixed excess, and the exponential form with a three-digit
// exponent.
constexpr int WidestFixed(const AmountMask& m) {
  return 1 + m.integerPlaces + EXPONENTIAL_EXCESS - 1 + (m.decimals ? 1 + m.decimals : 0);
}
constexpr int WidestExponential(const AmountMask& m) {
  return 2 + m.integerPlaces - 1 + (m.decimals ? 1 + m.decimals : 0) + 2 + 3;
}
static_assert(WidestFixed(EURO_MASK) <= AMOUNT_FIELD_MAX &&
              WidestFixed(LIRE_MASK) <= AMOUNT_FIELD_MAX);
static_assert(WidestExponential(EURO_MASK) <= AMOUNT_FIELD_MAX &&
              WidestExponential(LIRE_MASK) <= AMOUNT_FIELD_MAX);

// The magnitude's decimal form of 16 significant digits: digits[0..15] and the
// power of ten of the first digit.
struct DecimalForm {
  char digits[SIGNIFICANT];
  int exponent;
};

DecimalForm ToDecimalForm(double magnitude) {
  char text[40];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const char* end = std::to_chars(text, text + sizeof text, magnitude,
                                  std::chars_format::scientific, SIGNIFICANT - 1)
                        .ptr;
#else
  // Standard libraries without the floating-point to_chars (the browser
  // build's) give the same correctly rounded digits through printf.
  const char* end = text + std::snprintf(text, sizeof text, "%.*e", SIGNIFICANT - 1, magnitude);
#endif
  DecimalForm form{};
  int n = 0;
  const char* p = text;
  for (; p < end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && n < SIGNIFICANT) form.digits[n++] = *p;
  while (n < SIGNIFICANT) form.digits[n++] = '0';
  std::from_chars(p + 1 + (p[1] == '+'), end, form.exponent);
  return form;
}

// Adds one to a decimal digit string in place; returns true if it grew a digit
// in front (the string is then shifted right by one).
bool Increment(char* digits, int& length) {
  for (int i = length - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  std::memmove(digits + 1, digits, static_cast<size_t>(length));
  digits[0] = '1';
  ++length;
  return true;
}

int Append(char* out, int at, const char* text, int length) {
  std::memcpy(out + at, text, static_cast<size_t>(length));
  return at + length;
}

int NonFinite(double value, char* out) {
  const char* text = std::isnan(value) ? "%NAN" : value < 0 ? "%-INF" : "%INF";
  int n = static_cast<int>(std::strlen(text));
  std::memcpy(out, text, static_cast<size_t>(n));
  return n;
}

// Digits before the point of the rounded value (0 when it is below 1).
int IntegerDigits(const AmountMask& mask, const RoundedAmount& rounded) {
  return rounded.length > mask.decimals ? rounded.length - mask.decimals : 0;
}

}  // namespace

void RoundByDecimalForm(const AmountMask& mask, double value, RoundedAmount& rounded) {
  // Zero and negative zero are not negative; a negative value that rounds to
  // zero keeps its sign.
  rounded.negative = value < 0;
  const double magnitude = std::fabs(value);
  char* units = rounded.digits;
  int length = 0;
  if (magnitude != 0) {
    // Only the one digit after the mask's last place decides, so halves go
    // away from zero.
    const DecimalForm form = ToDecimalForm(magnitude);
    const int kept = form.exponent + mask.decimals + 1;
    if (kept >= SIGNIFICANT) {
      length = Append(units, 0, form.digits, SIGNIFICANT);
      std::memset(units + length, '0', static_cast<size_t>(kept - SIGNIFICANT));
      length = kept;
    } else if (kept > 0) {
      length = Append(units, 0, form.digits, kept);
      if (form.digits[kept] >= '5') Increment(units, length);
    } else if (kept == 0 && form.digits[0] >= '5') {
      units[length++] = '1';
    }
  }
  if (length == 0) units[length++] = '0';
  rounded.length = length;
}

// Why the quick way gives what the decimal form gives. Below 16 kept digits
// the decimal form's rounding is the half-up rounding of f, the magnitude's
// 16-digit form counted in units of the mask's last place. Below
// WHOLE_UNITS_LIMIT units f is within 5e-5 of the exact x = magnitude * 10^D
// (half a unit of its 16th digit), and the product worked out in double is
// within 2^-53 * 10^12 < 1.2e-4 of x. So when that product lies within
// WHOLE_UNITS_MARGIN of the whole number u, f lies within half a unit of u,
// and its rounding is u, as is the quick way's. Every amount the calculator
// holds (whole cents / 100 or whole lire) lies far within the margin of a
// whole number of units. The tests check the two ways against each other over
// ranges, at the boundaries and at random, and the fuzzer on every amount it
// reaches.
bool RoundWholeUnits(const AmountMask& mask, double value, RoundedAmount& rounded) {
  if (mask.decimals < 0 || mask.decimals > 2) return false;
  const double scale = mask.decimals == 2 ? 100.0 : mask.decimals == 1 ? 10.0 : 1.0;
  const double scaled = std::fabs(value) * scale;
  if (!(scaled < WHOLE_UNITS_LIMIT)) return false;  // NaN and infinities too
  const int64_t units = static_cast<int64_t>(scaled + 0.5);
  // Exact: scaled and units are within a factor of two of each other, or
  // units is 0.
  const double off = scaled - static_cast<double>(units);
  if (off > WHOLE_UNITS_MARGIN || off < -WHOLE_UNITS_MARGIN) return false;
  rounded.negative = value < 0;
  rounded.length = static_cast<int>(
      std::to_chars(rounded.digits, rounded.digits + AMOUNT_DIGITS_MAX, units).ptr -
      rounded.digits);
  return true;
}

void RoundToMask(const AmountMask& mask, double value, RoundedAmount& rounded) {
  if (!RoundWholeUnits(mask, value, rounded)) RoundByDecimalForm(mask, value, rounded);
}

int IntegerExcess(const AmountMask& mask, const RoundedAmount& rounded) {
  return IntegerDigits(mask, rounded) + (rounded.negative ? 1 : 0) - mask.integerPlaces;
}

int FixedField(const AmountMask& mask, const RoundedAmount& rounded, char* out) {
  const int k = IntegerDigits(mask, rounded);
  const int decimals = mask.decimals;
  int n = 0;
  if (IntegerExcess(mask, rounded) > 0) {
    out[n++] = '%';
  } else {
    // Right-aligned, one blank fewer for the "0" before the point.
    n = mask.integerPlaces - k - (rounded.negative ? 1 : 0) - (k == 0 ? 1 : 0);
    std::memset(out, ' ', static_cast<size_t>(n));
  }
  if (rounded.negative) out[n++] = '-';
  if (k == 0)
    out[n++] = '0';
  else
    n = Append(out, n, rounded.digits, k);
  if (decimals) {
    out[n++] = '.';
    // The last D digits of the units, zeros in front when there are fewer.
    const int present = rounded.length < decimals ? rounded.length : decimals;
    std::memset(out + n, '0', static_cast<size_t>(decimals - present));
    n += decimals - present;
    n = Append(out, n, rounded.digits + rounded.length - present, present);
  }
  return n;
}

int ExponentialField(const AmountMask& mask, double value, char* out) {
  // Sign position, P - 1 + D significant digits rounded at the next one, "D",
  // the exponent's sign and two digits.
  const int places = mask.integerPlaces;
  const int decimals = mask.decimals;
  const DecimalForm form = ToDecimalForm(std::fabs(value));
  int n = 0;
  out[n++] = '%';
  out[n++] = value < 0 ? '-' : ' ';
  const int mantissaLength = places - 1 + decimals;
  char mantissa[SIGNIFICANT + 1];
  int length = mantissaLength;
  std::memcpy(mantissa, form.digits, static_cast<size_t>(mantissaLength));
  int exponent = form.exponent;
  if (mantissaLength < SIGNIFICANT && form.digits[mantissaLength] >= '5' &&
      Increment(mantissa, length))
    ++exponent;  // 9.99... rounded up to 10.00...: one more digit before the point
  const int roundedK = exponent + 1;
  const int shown = roundedK - (places - 1);
  n = Append(out, n, mantissa, places - 1);
  if (decimals) {
    out[n++] = '.';
    n = Append(out, n, mantissa + places - 1, decimals);
  }
  out[n++] = 'D';
  out[n++] = shown < 0 ? '-' : '+';
  char exponentText[8];
  const int magnitudeOfShown = shown < 0 ? -shown : shown;
  auto written = std::to_chars(exponentText, exponentText + sizeof exponentText, magnitudeOfShown);
  int exponentLength = static_cast<int>(written.ptr - exponentText);
  if (exponentLength < 2) out[n++] = '0';
  n = Append(out, n, exponentText, exponentLength);
  return n;
}

int FormatAmount(const AmountMask& mask, double value, char* out) {
  if (!std::isfinite(value)) return NonFinite(value, out);
  RoundedAmount rounded;
  RoundToMask(mask, value, rounded);
  // The excess is tested after the rounding, so 999999999.995 overflows.
  if (IntegerExcess(mask, rounded) >= EXPONENTIAL_EXCESS) return ExponentialField(mask, value, out);
  return FixedField(mask, rounded, out);
}

void WriteFormatted(const AmountMask& mask, double value) {
  char field[AMOUNT_FIELD_MAX];
  const int n = FormatAmount(mask, value, field);
  // A field that ends within the row goes out through the string output,
  // whose fit rule then has nothing to move; one that runs past column 80
  // goes character by character, continuing on the next row.
  if (Screen.cursorColumn - 1 + n <= GRID_COLUMNS)
    WriteText(std::string_view(field, static_cast<size_t>(n)));
  else
    for (int i = 0; i < n; ++i) WriteChar(static_cast<uint8_t>(field[i]));
  LineEnd();
}

}  // namespace nus
