// The calculator's tables and their two-step reset at every work-screen start.
#include "calculator/calculator_state.h"

namespace nus {

double AmountTable[AMOUNT_ROWS][CURRENCY_COLUMNS];
double TotalsTable[TOTAL_ROWS][CURRENCY_COLUMNS];
// Static storage starts zeroed, so until ResetEntries runs each string is empty, with no runs for
// RemoveLast to shorten.
EntryString EntryTable[AMOUNT_ROWS][CURRENCY_COLUMNS];
FieldPosition FieldCursor;
ColourRoles ColourSet;
int16_t HelpPage = 0;
bool AddressHeldStill = false;

// Runs past the first keep old contents; runCount alone says which are live.
void EntryString::Assign(char digit) {
  runs[0] = DigitRun{1, digit};
  runCount = 1;
  length = 1;
}

bool EntryString::CanAppend(char digit) const {
  return (runCount > 0 && runs[runCount - 1].digit == digit) || runCount < ENTRY_RUN_CAPACITY;
}

// Neighbouring runs never share a digit: 0, 0, 5 is stored as {2,'0'}, {1,'5'} with length 3.
void EntryString::Append(char digit) {
  if (runCount > 0 && runs[runCount - 1].digit == digit) {
    ++runs[runCount - 1].count;
  } else {
    runs[runCount++] = DigitRun{1, digit};
  }
  ++length;
}

// A run emptied here is dropped at once, so counts stay at least 1 and the next Append compares
// with the real last digit.
void EntryString::RemoveLast() {
  if (--runs[runCount - 1].count == 0) --runCount;
  --length;
}

int EntryString::Head(char* out, int n) const {
  int written = 0;
  for (uint32_t i = 0; i < runCount && written < n; ++i)
    for (uint64_t k = 0; k < runs[i].count && written < n; ++k) out[written++] = runs[i].digit;
  return written;
}

// For 0005 and n = 2, out[1] gets '5', then out[0] gets '0'; the work is bounded by n, however
// long the string.
int EntryString::Tail(char* out, int n) const {
  // Counted back from the end, then written in order.
  const int wanted = length < static_cast<uint64_t>(n) ? static_cast<int>(length) : n;
  int written = wanted;
  for (uint32_t i = runCount; i > 0 && written > 0; --i)
    for (uint64_t k = 0; k < runs[i - 1].count && written > 0; ++k)
      out[--written] = runs[i - 1].digit;
  return wanted;
}

std::string EntryString::Text() const {
  std::string text;
  for (uint32_t i = 0; i < runCount; ++i) text.append(runs[i].count, runs[i].digit);
  return text;
}

void ResetEntries() {
  for (auto& row : EntryTable)
    for (EntryString& entry : row) entry.Assign('0');
  HelpPage = 0;
}

void SetColourSet() { ColourSet = ColourRoles{7, 10, 11, 12}; }

// Typed strings are untouched here; without ResetEntries the next digit would extend the old
// string.
void ResetAmountsAndCursor() {
  for (auto& row : AmountTable) row[COLUMN_EURO] = row[COLUMN_LIRE] = 0;
  for (auto& row : TotalsTable) row[COLUMN_EURO] = row[COLUMN_LIRE] = 0;
  FieldCursor = FieldPosition{ROW_A, COLUMN_EURO};
}

}  // namespace nus
