// The work screen's arithmetic: digit strings read as amounts, the exact
// conversions at 1936.27 lire per euro, the acceptance tests of an edit, the
// balance and residual change, and the totals.
#pragma once
#include <cstdint>
#include <string_view>

namespace nus {

// Exactly 193627 / 100; the conversions below work on the fraction itself.
inline constexpr double LIRE_PER_EURO = 1936.27;
inline constexpr int64_t LIRE_PER_EURO_HUNDREDTHS = 193627;

// Whole cents (zero or more) to whole lire, halves up, computed exactly.
int64_t EuroToLire(int64_t cents);
// Whole lire of either sign to whole cents, to the nearest (never a tie);
// a negative amount rounds as its magnitude does.
int64_t LireToEuro(int64_t lire);

// The amount a field's digit string stands for: the last ten digits as cents
// (EURO) or the last eleven as lire (LIRE); an empty string reads 0.
int64_t ReadEntryAmount(std::string_view digits, int column);

// Appends text (one digit, or nothing for Backspace) to the field's string
// and, if both acceptance tests and the range checks pass, stores it and sets
// the row's amounts and its dependent row. Returns false on refusal, which
// changes nothing; the caller beeps.
bool EditField(int row, int column, std::string_view text);

// C: the field's string becomes "0", then EditField with "0", so it reads
// "00". The string stays "0" even when the edit is refused.
bool ClearField(int row, int column);

// Backspace on a string that is not empty: the last digit goes, then
// EditField with nothing added re-reads the shorter string. The string stays
// shortened even when the edit is refused. Nothing (and no change) when the
// string is already empty: such a Backspace is no edit, not even a beep.
enum class EraseResult { Nothing, Accepted, Refused };
EraseResult EraseLastDigit(int row, int column);

// After an accepted edit of row: B1 sets the balance in B2, C1 and C2 set
// each other's residual change. A and B2 change nothing else.
void RecomputeDependents(int row);

// Fills TotalsTable from AmountTable, each column from its own cells.
void ComputeTotals();

}  // namespace nus
