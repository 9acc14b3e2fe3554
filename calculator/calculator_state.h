// The work screen's data: amounts, totals, typed digit strings, the active
// field, the colour roles and the help page shown, held in plain static tables for the whole run.
// They are public so that the tests and the fuzzer can read them directly.
#pragma once
#include <cstdint>
#include <string>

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

// The digits typed into one field, kept as runs of one repeated digit.
// Holding a key lengthens a string without end (a row at zero takes every
// further 0, and only the last ten or eleven digits count for the amount),
// but a held key only adds to the count of the last run, so the storage
// never grows with it. The runs themselves stay few: an edit whose amount
// leaves the 32-bit range is refused, and a digit other than 0 in the tenth
// place from the end of a EURO string (the eleventh of a LIRE string) reads
// at least 1000000000 cents or 10000000000 lire, so every string the form
// can reach is a run of zeros and at most ten digits after it: eleven runs.
// An edit that would need a run past ENTRY_RUN_CAPACITY is refused all the
// same, a bound no key sequence reaches.
inline constexpr int ENTRY_RUN_CAPACITY = 16;

struct DigitRun {
  uint64_t count;  // at least 1
  char digit;
};

struct EntryString {
  uint64_t length;  // digits in all runs
  uint32_t runCount;
  DigitRun runs[ENTRY_RUN_CAPACITY];

  // The string of one digit ("0" after a start, and after C).
  void Assign(char digit);
  // Whether one more digit fits; a digit equal to the last one always does.
  bool CanAppend(char digit) const;
  // Appends a digit; the caller has asked CanAppend.
  void Append(char digit);
  // Drops the last digit; the string must not be empty.
  void RemoveLast();
  // The first (Head) or last (Tail) min(n, length) digits into out;
  // returns how many were written.
  int Head(char* out, int n) const;
  int Tail(char* out, int n) const;
  // The whole string, for tests and diagnostics only: it allocates, and
  // the program itself never calls it.
  std::string Text() const;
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

// The help page shown last: 0 after a work-screen start (none since), then
// 1 to 6. The pager advances it.
extern int16_t HelpPage;

// The user asked for less motion: the maker's address holds one colour
// instead of flashing (set at each work-screen start from the host).
extern bool AddressHeldStill;

// First half of the work-screen reset: every typed string back to "0", and
// no help page shown.
void ResetEntries();
// The four colour roles of the form.
void SetColourSet();
// Second half: amounts and totals zero, the cursor on A / EURO.
void ResetAmountsAndCursor();

}  // namespace nus
