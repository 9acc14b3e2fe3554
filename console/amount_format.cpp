#include "console/amount_format.h"

#include <cstdio>

#include "console/text_screen.h"

namespace nus {

// Placeholder until the exact format lands: plain printf rounding.
const AmountMask EURO_MASK{"#########.##", 9, 2};
const AmountMask LIRE_MASK{"###########", 11, 0};

int FormatAmount(const AmountMask& mask, double value, char* out) {
  int width = mask.integerPlaces + (mask.decimals ? mask.decimals + 1 : 0);
  return std::snprintf(out, AMOUNT_FIELD_MAX, "%*.*f", width, mask.decimals, value);
}

void WriteFormatted(const AmountMask& mask, double value) {
  char field[AMOUNT_FIELD_MAX];
  int n = FormatAmount(mask, value, field);
  for (int i = 0; i < n; ++i) WriteChar(static_cast<uint8_t>(field[i]));
  LineEnd();
}

}  // namespace nus
