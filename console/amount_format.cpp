#include "console/amount_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/text_screen.h"

namespace nus {

namespace {

constexpr int SIGNIFICANT = 16;

// The magnitude's decimal form of 16 significant digits: digits[0..15] and the
// power of ten of the first digit.
struct DecimalForm {
  char digits[SIGNIFICANT];
  int exponent;
};

DecimalForm ToDecimalForm(double magnitude) {
  char text[40];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                                  SIGNIFICANT - 1)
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

}  // namespace

int FormatAmount(const AmountMask& mask, double value, char* out) {
  if (!std::isfinite(value)) return NonFinite(value, out);
  const int places = mask.integerPlaces;
  const int decimals = mask.decimals;
  // Zero and negative zero are not negative; a negative value that rounds to
  // zero keeps its sign.
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);

  // The rounded value as a whole number of units of the mask's last place.
  // Only the one digit after that place decides, so halves go away from zero.
  char units[400];
  int unitLength = 0;
  DecimalForm form{};
  if (magnitude != 0) {
    form = ToDecimalForm(magnitude);
    const int kept = form.exponent + decimals + 1;
    if (kept >= SIGNIFICANT) {
      unitLength = Append(units, 0, form.digits, SIGNIFICANT);
      std::memset(units + unitLength, '0', static_cast<size_t>(kept - SIGNIFICANT));
      unitLength = kept;
    } else if (kept > 0) {
      unitLength = Append(units, 0, form.digits, kept);
      if (form.digits[kept] >= '5') Increment(units, unitLength);
    } else if (kept == 0 && form.digits[0] >= '5') {
      units[unitLength++] = '1';
    }
  }
  if (unitLength == 0) units[unitLength++] = '0';

  // Digits before the point (k), and the positions the integer part needs.
  const int k = unitLength > decimals ? unitLength - decimals : 0;
  const int needed = k + (negative ? 1 : 0);
  char decimalDigits[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};
  for (int i = 0; i < decimals && i < unitLength; ++i)
    decimalDigits[decimals - 1 - i] = units[unitLength - 1 - i];

  int n = 0;
  if (needed <= places) {
    const int blanks = places - needed - (k == 0 ? 1 : 0);
    std::memset(out, ' ', static_cast<size_t>(blanks));
    n = blanks;
    if (negative) out[n++] = '-';
    if (k == 0)
      out[n++] = '0';
    else
      n = Append(out, n, units, k);
    if (decimals) {
      out[n++] = '.';
      n = Append(out, n, decimalDigits, decimals);
    }
    return n;
  }

  const int excess = needed - places;
  out[n++] = '%';
  if (excess <= 4) {
    if (negative) out[n++] = '-';
    n = Append(out, n, units, k);
    if (decimals) {
      out[n++] = '.';
      n = Append(out, n, decimalDigits, decimals);
    }
    return n;
  }

  // Exponential form: sign position, P - 1 + D significant digits rounded at
  // the next one, "D", the exponent's sign and two digits.
  out[n++] = negative ? '-' : ' ';
  const int mantissaLength = places - 1 + decimals;
  char mantissa[SIGNIFICANT + 1];
  int length = mantissaLength;
  std::memcpy(mantissa, form.digits, static_cast<size_t>(mantissaLength));
  int exponent = form.exponent;
  if (mantissaLength < SIGNIFICANT && form.digits[mantissaLength] >= '5' && Increment(mantissa, length))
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

void WriteFormatted(const AmountMask& mask, double value) {
  char field[AMOUNT_FIELD_MAX];
  const int n = FormatAmount(mask, value, field);
  for (int i = 0; i < n; ++i) WriteChar(static_cast<uint8_t>(field[i]));
  LineEnd();
}

}  // namespace nus
