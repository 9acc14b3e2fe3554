// Conversion and change arithmetic of the work screen. Amounts are whole
// cents and whole lire; every computation here is done in 64-bit integers and
// only the result is put into the double cells, so no rounding of a binary
// fraction can land on the wrong side of a half.
#include "calculator/arithmetic.h"

#include <cmath>
#include <limits>

#include "calculator/calculator_state.h"

namespace nus {

namespace {

constexpr std::string_view EURO_STRING_LIMIT = "9999999999";
constexpr std::string_view LIRE_STRING_LIMIT = "99999999";
constexpr double LIRE_AMOUNT_LIMIT = 99999999.99;
constexpr double EURO_AMOUNT_LIMIT = 99999.99;
constexpr int EURO_WINDOW = 10;
constexpr int LIRE_WINDOW = 11;

constexpr int64_t INT32_LOW = std::numeric_limits<int32_t>::min();
constexpr int64_t INT32_HIGH = std::numeric_limits<int32_t>::max();

bool InInt32(int64_t v) { return v >= INT32_LOW && v <= INT32_HIGH; }

// Plain lexicographic order by unsigned character code: a prefix is less,
// and the lengths are not looked at first.
bool LessInCharacterOrder(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

int64_t CellCents(double euroCell) { return std::llround(euroCell * 100.0); }
int64_t CellLire(double lireCell) { return static_cast<int64_t>(lireCell); }

// The row an edit of row recomputes, or -1.
int DependentRow(int row) {
  switch (row) {
    case ROW_B1:
      return ROW_B2;
    case ROW_C1:
      return ROW_C2;
    case ROW_C2:
      return ROW_C1;
    default:
      return -1;
  }
}

// The LIRE amount of the dependent row of an edit of row, from the rows' LIRE
// amounts: the balance still to be paid, or the change still to be given.
// Typed amounts stay within 32 bits, but a recomputed row can go beyond
// them (C2 after 1936269709 lire in A and in C1 is -3872539418); in 64 bits
// every sum here is exact, and so is its double.
int64_t DependentLire(const int64_t lire[AMOUNT_ROWS], int row) {
  switch (row) {
    case ROW_B1:
      return lire[ROW_A] - lire[ROW_B1];
    case ROW_C1:
      return lire[ROW_B1] + lire[ROW_B2] - lire[ROW_A] - lire[ROW_C1];
    case ROW_C2:
      return lire[ROW_B1] + lire[ROW_B2] - lire[ROW_A] - lire[ROW_C2];
    default:
      return 0;
  }
}

void SetRow(int row, int64_t cents, int64_t lire) {
  AmountTable[row][COLUMN_EURO] = static_cast<double>(cents) / 100.0;
  AmountTable[row][COLUMN_LIRE] = static_cast<double>(lire);
}

}  // namespace

int64_t EuroToLire(int64_t cents) { return (cents * LIRE_PER_EURO_HUNDREDTHS + 5000) / 10000; }

int64_t LireToEuro(int64_t lire) {
  // Nearest whole of lire * 10000 / 193627: floor((2n + d) / 2d) for n >= 0.
  // 193627 is odd, so the quotient is never a half and the rule is symmetric.
  const int64_t magnitude = lire < 0 ? -lire : lire;
  const int64_t cents =
      (2 * magnitude * 10000 + LIRE_PER_EURO_HUNDREDTHS) / (2 * LIRE_PER_EURO_HUNDREDTHS);
  return lire < 0 ? -cents : cents;
}

int64_t ReadEntryAmount(std::string_view digits, int column) {
  const size_t window = column == COLUMN_EURO ? EURO_WINDOW : LIRE_WINDOW;
  if (digits.size() > window) digits.remove_prefix(digits.size() - window);
  int64_t value = 0;
  for (char d : digits) value = value * 10 + (d - '0');
  return value;
}

bool EditField(int row, int column, std::string_view text) {
  EntryString& entry = EntryTable[row][column];
  const bool euro = column == COLUMN_EURO;
  const std::string_view limit = euro ? EURO_STRING_LIMIT : LIRE_STRING_LIMIT;
  const int window = euro ? EURO_WINDOW : LIRE_WINDOW;
  const int added = static_cast<int>(text.size());  // 0 or 1
  if (added > 0 && !entry.CanAppend(text[0])) return false;

  // Only the candidate's first characters decide the character-order test
  // (one past the limit's length tells a longer string from the limit
  // itself), and only its last ten or eleven its amount; both are taken
  // from the stored runs with the text put behind them.
  char head[EURO_WINDOW + LIRE_WINDOW];
  const int headWanted = static_cast<int>(limit.size()) + 1;
  int headLength = entry.Head(head, headWanted);
  for (int i = 0; i < added && headLength < headWanted; ++i) head[headLength++] = text[i];
  if (!LessInCharacterOrder(std::string_view(head, headLength), limit)) return false;
  if (euro ? AmountTable[row][COLUMN_LIRE] >= LIRE_AMOUNT_LIMIT
           : AmountTable[row][COLUMN_EURO] >= EURO_AMOUNT_LIMIT)
    return false;

  char tail[LIRE_WINDOW];
  int tailLength = entry.Tail(tail, window - added);
  for (int i = 0; i < added; ++i) tail[tailLength++] = text[i];
  const int64_t amount = ReadEntryAmount(std::string_view(tail, tailLength), column);
  // A string kept apart from the amount shown (a recomputed row keeps its
  // own) can read an amount whose conversion leaves the signed 32-bit range
  // the original worked in; such an edit is refused like the others. The
  // rows it recomputes are worked out in 64 bits and are never refused.
  if (!InInt32(amount)) return false;
  const int64_t cents = euro ? amount : LireToEuro(amount);
  const int64_t lire = euro ? EuroToLire(amount) : amount;
  if (!InInt32(cents) || !InInt32(lire)) return false;

  if (added > 0) entry.Append(text[0]);
  SetRow(row, cents, lire);
  RecomputeDependents(row);
  return true;
}

bool ClearField(int row, int column) {
  EntryTable[row][column].Assign('0');
  return EditField(row, column, "0");
}

EraseResult EraseLastDigit(int row, int column) {
  EntryString& entry = EntryTable[row][column];
  if (entry.length == 0) return EraseResult::Nothing;
  entry.RemoveLast();
  return EditField(row, column, "") ? EraseResult::Accepted : EraseResult::Refused;
}

void RecomputeDependents(int row) {
  const int dependent = DependentRow(row);
  if (dependent < 0) return;
  int64_t rowLire[AMOUNT_ROWS];
  for (int r = 0; r < AMOUNT_ROWS; ++r) rowLire[r] = CellLire(AmountTable[r][COLUMN_LIRE]);
  const int64_t lire = DependentLire(rowLire, row);
  SetRow(dependent, LireToEuro(lire), lire);
}

void ComputeTotals() {
  // Each column from its own cells, summed in whole cents or lire and turned
  // into the cell form once, so a total shows the two decimals of the exact
  // sum. The two columns can differ by a cent: each cell was rounded alone.
  for (int column = 0; column < CURRENCY_COLUMNS; ++column) {
    int64_t units[AMOUNT_ROWS];
    for (int r = 0; r < AMOUNT_ROWS; ++r) {
      const double cell = AmountTable[r][column];
      units[r] = column == COLUMN_EURO ? CellCents(cell) : CellLire(cell);
    }
    const int64_t cash = units[ROW_B1] + units[ROW_B2];
    const int64_t due = cash - units[ROW_A] > 0 ? cash - units[ROW_A] : 0;
    const int64_t change = units[ROW_C1] + units[ROW_C2];
    const double scale = column == COLUMN_EURO ? 100.0 : 1.0;
    TotalsTable[TOTAL_CASH][column] = static_cast<double>(cash) / scale;
    TotalsTable[TOTAL_CHANGE_DUE][column] = static_cast<double>(due) / scale;
    TotalsTable[TOTAL_CHANGE][column] = static_cast<double>(change) / scale;
  }
}

}  // namespace nus
