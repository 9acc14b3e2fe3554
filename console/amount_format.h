// The two fixed-width amount formats of the work screen: euro with two
// decimals and lire as whole numbers, with their rounding, sign and overflow
// forms.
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

// The field's characters for the value (no line end); returns their number.
// out must hold at least AMOUNT_FIELD_MAX characters.
inline constexpr int AMOUNT_FIELD_MAX = 32;
int FormatAmount(const AmountMask& mask, double value, char* out);

// Writes the field at the cursor with the plain character output (no fit
// rule), then a line end.
void WriteFormatted(const AmountMask& mask, double value);

}  // namespace nus
