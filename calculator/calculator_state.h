// The work screen's data: amounts, totals, typed digit strings, the active
// field and the colour roles, held in plain static tables for the whole run.
// They are public so that the tests and the fuzzer can read them directly.
#pragma once
#include <cstdint>
#include <string_view>

namespace nus {

// Amount rows and currency columns, as the tables index them.
enum AmountRow : int { ROW_A = 0, ROW_B1 = 1, ROW_B2 = 2, ROW_C1 = 3, ROW_C2 = 4 };
enum CurrencyColumn : int { COLUMN_EURO = 0, COLUMN_LIRE = 1 };
enum TotalRow : int { TOTAL_CASH = 0, TOTAL_CHANGE_DUE = 1, TOTAL_CHANGE = 2 };

inline constexpr int AMOUNT_ROWS = 5;
inline constexpr int CURRENCY_COLUMNS = 2;
inline constexpr int TOTAL_ROWS = 3;

// A EURO cell holds whole cents / 100, a LIRE cell whole lire.
extern double AmountTable[AMOUNT_ROWS][CURRENCY_COLUMNS];
extern double TotalsTable[TOTAL_ROWS][CURRENCY_COLUMNS];

// The digits typed into one field. Holding the 0 key in a row at zero
// lengthens a string without end (only its last ten or eleven digits count),
// so the storage is bounded: ENTRY_CAPACITY digits is minutes of a held key,
// and an edit that would go past it is refused like any other.
inline constexpr int ENTRY_CAPACITY = 4096;

struct EntryString {
  uint16_t length;
  char digits[ENTRY_CAPACITY];

  std::string_view View() const { return {digits, length}; }
};
extern EntryString EntryTable[AMOUNT_ROWS][CURRENCY_COLUMNS];

// The active field.
struct FieldPosition {
  int row;
  int column;
};
extern FieldPosition FieldCursor;

// The palette indices of the form's colour roles.
struct ColourRoles {
  int labelColour;
  int editableColour;
  int computedColour;
  int activeColour;
};
extern ColourRoles ColourSet;

// First half of the work-screen reset: every typed string back to "0".
void ResetEntries();
// The four colour roles of the form.
void SetColourSet();
// Second half: amounts and totals zero, the cursor on A / EURO.
void ResetAmountsAndCursor();

}  // namespace nus
