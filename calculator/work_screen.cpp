// The amount form: labels drawn once per work-screen start, and a refresh
// that rewrites every amount, the totals and the maker's address on every
// pass of the main loop, with no test for change.
#include "calculator/work_screen.h"

#include <cmath>
#include <string_view>

#include "calculator/arithmetic.h"
#include "calculator/calculator_state.h"
#include "console/amount_format.h"
#include "console/maker_address.h"
#include "console/random.h"
#include "console/text_screen.h"

namespace nus {

namespace {

// 28 blanks, 16 rule characters over the euro amounts, 5 blanks, 17 over the
// lire amounts: 205 is the double line, 196 the single line in code page 437.
constexpr char DOUBLE_RULE[] =
    "                            "
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "     "
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
constexpr char SINGLE_RULE[] =
    "                            "
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "     "
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";

constexpr char LINE_A[] = "    A) Importo da pagare in EURO              in LIRE             ";
constexpr char LINE_B1[] = "   B1) Parte contanti    in EURO              in LIRE             ";
constexpr char LINE_B2[] = "   B2) Parte contanti    in EURO              in LIRE             ";
constexpr char LINE_CASH[] = "         Totale contanti in EURO              in LIRE             ";
constexpr char LINE_DUE[] = "                   Resto in EURO              in LIRE             ";
constexpr char LINE_C1[] = "   C1) Resto contanti    in EURO              in LIRE             ";
constexpr char LINE_C2[] = "   C2) Resto contanti    in EURO              in LIRE             ";
constexpr char LINE_CHANGE[] = " Totale come sopra resto in EURO              in LIRE             ";
constexpr char EMPTY[] = "";

// Every label line and rule is 66 characters, blank over the amounts.
static_assert(sizeof DOUBLE_RULE == 67 && sizeof SINGLE_RULE == 67);
static_assert(sizeof LINE_A == 67 && sizeof LINE_B1 == 67 && sizeof LINE_B2 == 67 &&
              sizeof LINE_CASH == 67 && sizeof LINE_DUE == 67 && sizeof LINE_C1 == 67 &&
              sizeof LINE_C2 == 67 && sizeof LINE_CHANGE == 67);

// The places as the layout counts them: amount row r two rows further down
// from B1 on and seven more from C1 on, total row k three further from the
// change due on and six more for the change total, LIRE 23 columns right of
// EURO.
constexpr bool RowsFollowTheLabels() {
  for (int r = 0; r < AMOUNT_ROWS; ++r)
    if (AMOUNT_SCREEN_ROW[r] != FORM_TOP_ROW + r + 2 * (r >= ROW_B1) + 7 * (r >= ROW_C1))
      return false;
  for (int k = 0; k < TOTAL_ROWS; ++k)
    if (TOTAL_SCREEN_ROW[k] != 21 + 3 * (k >= TOTAL_CHANGE_DUE) + 6 * (k >= TOTAL_CHANGE))
      return false;
  for (int c = 0; c < CURRENCY_COLUMNS; ++c)
    if (AMOUNT_SCREEN_COLUMN[c] != 33 + 23 * c) return false;
  return true;
}
static_assert(RowsFollowTheLabels());

}  // namespace

const char* const FORM_LINE_TEXT[FORM_LINES] = {
    LINE_A,   DOUBLE_RULE, EMPTY, LINE_B1, LINE_B2, SINGLE_RULE, LINE_CASH,   DOUBLE_RULE, EMPTY,
    LINE_DUE, DOUBLE_RULE, EMPTY, LINE_C1, LINE_C2, SINGLE_RULE, LINE_CHANGE, DOUBLE_RULE,
};

void DrawFormLabels() {
  SetCursor(FORM_TOP_ROW, 1);
  SetForeground(ColourSet.labelColour);
  for (const char* line : FORM_LINE_TEXT) WriteLine(line);
}

void RefreshWorkScreen() {
  for (int r = 0; r < AMOUNT_ROWS; ++r) {
    for (int c = 0; c < CURRENCY_COLUMNS; ++c) {
      SetCursor(AMOUNT_SCREEN_ROW[r], AMOUNT_SCREEN_COLUMN[c]);
      SetForeground(ColourSet.editableColour);
      if (FieldCursor.row == r && FieldCursor.column == c) SetForeground(ColourSet.activeColour);
      WriteFormatted(*CURRENCY_MASK[c], AmountTable[r][c]);
    }
  }
  SetForeground(ColourSet.computedColour);
  ComputeTotals();
  for (int k = 0; k < TOTAL_ROWS; ++k) {
    for (int c = 0; c < CURRENCY_COLUMNS; ++c) {
      SetCursor(TOTAL_SCREEN_ROW[k], AMOUNT_SCREEN_COLUMN[c]);
      WriteFormatted(*CURRENCY_MASK[c], TotalsTable[k][c]);
    }
  }
  SetCursor(ADDRESS_ROW, ADDRESS_COLUMN);
  // Worked in double: random * 4 + 7 in single precision rounds the largest
  // draws up to 11, and the address is only ever in 7, 8, 9 or 10.
  const double draw = static_cast<double>(NextRandom());
  // A departure, for a user who asked for less motion: the address stays in
  // the last of its colours. The draw is made all the same, so the random
  // sequence (and all that follows from it) is the one the flashing has.
  SetForeground(AddressHeldStill ? ADDRESS_STILL_COLOUR
                                 : static_cast<int>(std::floor(draw * 4.0 + 7.0)));
  WriteLine(MAKER_ADDRESS);
}

}  // namespace nus
