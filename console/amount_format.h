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

extern const AmountMask EURO_MASK;  // "#########.##"
extern const AmountMask LIRE_MASK;  // "###########"

// The field's characters for the value (no line end); returns their number.
// out must hold at least AMOUNT_FIELD_MAX characters.
inline constexpr int AMOUNT_FIELD_MAX = 32;
int FormatAmount(const AmountMask& mask, double value, char* out);

// Writes the field at the cursor with the plain character output (no fit
// rule), then a line end.
void WriteFormatted(const AmountMask& mask, double value);

}  // namespace nus
