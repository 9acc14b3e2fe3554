// The two fixed-width amount formats of the work screen: euro with two
// decimals and lire as whole numbers, with their rounding, sign and overflow
// forms. A field is built in three steps: the value rounded to the mask's
// last place, then either the fixed field (right-aligned, or marked "%" when
// a little too wide) or the exponential field (far too wide).
#pragma once

namespace nus {

// A mask read once into its integer places and decimals.
struct AmountMask {
  const char* text;
  int integerPlaces;
  int decimals;
};

// Reads a mask of '#' digit positions with at most one '.'.
constexpr AmountMask ParseAmountMask(const char* text) {
  int before = 0, after = 0;
  bool point = false;
  for (const char* p = text; *p; ++p) {
    if (*p == '.')
      point = true;
    else if (point)
      ++after;
    else
      ++before;
  }
  return AmountMask{text, before, after};
}

inline constexpr AmountMask EURO_MASK = ParseAmountMask("#########.##");
inline constexpr AmountMask LIRE_MASK = ParseAmountMask("###########");
static_assert(EURO_MASK.integerPlaces == 9 && EURO_MASK.decimals == 2);
static_assert(LIRE_MASK.integerPlaces == 11 && LIRE_MASK.decimals == 0);

// The largest finite double has 309 digits before the point; two decimals
// after them, and room to spare.
inline constexpr int AMOUNT_DIGITS_MAX = 320;

// A finite value rounded to the mask's last place: its sign and the whole
// number of units of that place (cents for EURO_MASK, lire for LIRE_MASK) as
// decimal digits, most significant first, without leading zeros ("0" for
// zero). A negative value that rounds to zero stays negative.
struct RoundedAmount {
  bool negative;
  int length;
  char digits[AMOUNT_DIGITS_MAX];
};

// The rounding of the field: takes the quick way below when it applies, the
// decimal form otherwise. Both give the same result wherever the quick way
// applies. The quick way is kept for speed: measured over a sale on the
// form, it nearly doubles the replay tool's passes per second.
void RoundToMask(const AmountMask& mask, double value, RoundedAmount& rounded);

// The general rounding: the magnitude's decimal form of 16 significant
// digits, cut after the mask's last place, plus one unit when the first digit
// dropped is 5 or more. Any finite value.
void RoundByDecimalForm(const AmountMask& mask, double value, RoundedAmount& rounded);

// The quick way for the amounts the calculator holds: a value within
// WHOLE_UNITS_MARGIN of a whole number of units of the mask's last place
// (whole cents, whole lire), below WHOLE_UNITS_LIMIT units, is written out
// from that whole number. Returns false, leaving rounded unspecified, for
// any other value and for masks of more than two decimals.
inline constexpr double WHOLE_UNITS_LIMIT = 1e12;
inline constexpr double WHOLE_UNITS_MARGIN = 1.0 / 16;
bool RoundWholeUnits(const AmountMask& mask, double value, RoundedAmount& rounded);

// Positions the rounded value needs beyond the mask's integer places (its
// digits before the point, and one for the minus sign); 0 or less when it
// fits the normal field.
int IntegerExcess(const AmountMask& mask, const RoundedAmount& rounded);

// Excesses from this one on take the exponential field.
inline constexpr int EXPONENTIAL_EXCESS = 5;

// The fixed field of a rounded value whose excess is below
// EXPONENTIAL_EXCESS: right-aligned in the mask's width when it fits,
// otherwise "%" and the number without blanks. Returns the characters
// written.
int FixedField(const AmountMask& mask, const RoundedAmount& rounded, char* out);

// The exponential field of a finite, non-zero value: "%", the sign position,
// the mantissa in the mask's shape, "D", the exponent's sign and at least two
// digits. Returns the characters written.
int ExponentialField(const AmountMask& mask, double value, char* out);

// The field's characters for the value (no line end); returns their number.
// out must hold at least AMOUNT_FIELD_MAX characters.
inline constexpr int AMOUNT_FIELD_MAX = 32;
int FormatAmount(const AmountMask& mask, double value, char* out);

// Writes the field at the cursor with the plain character output (no fit
// rule), then a line end.
void WriteFormatted(const AmountMask& mask, double value);

}  // namespace nus
