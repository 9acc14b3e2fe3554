// The calculator's tables and their two-step reset at every work-screen start.
#include "calculator/calculator_state.h"

namespace nus {

double AmountTable[AMOUNT_ROWS][CURRENCY_COLUMNS];
double TotalsTable[TOTAL_ROWS][CURRENCY_COLUMNS];
EntryString EntryTable[AMOUNT_ROWS][CURRENCY_COLUMNS];
FieldPosition FieldCursor;
ColourRoles ColourSet;

void ResetEntries() {
  for (auto& row : EntryTable) {
    for (EntryString& entry : row) {
      entry.digits[0] = '0';
      entry.length = 1;
    }
  }
}

void SetColourSet() { ColourSet = ColourRoles{7, 10, 11, 12}; }

void ResetAmountsAndCursor() {
  for (auto& row : AmountTable) row[COLUMN_EURO] = row[COLUMN_LIRE] = 0;
  for (auto& row : TotalsTable) row[COLUMN_EURO] = row[COLUMN_LIRE] = 0;
  FieldCursor = FieldPosition{ROW_A, COLUMN_EURO};
}

}  // namespace nus
