// The amount form's fixed labels and rules, and the refresh that rewrites its
// amounts, totals and the flashing address on every pass.
#pragma once

#include "calculator/calculator_state.h"
#include "console/amount_format.h"

namespace nus {

inline constexpr int FORM_TOP_ROW = 15;
inline constexpr int FORM_LINES = 17;
inline constexpr int ADDRESS_ROW = 34;
inline constexpr int ADDRESS_COLUMN = 51;
// The one colour the address keeps for a user who asked for less motion (the
// last of the four it flashes in).
inline constexpr int ADDRESS_STILL_COLOUR = 10;

// Screen places of the amounts and totals (rows and columns from 1): the
// screen row of each AmountTable row (A, B1, B2, C1, C2) and of each
// TotalsTable row (cash total, change due, change total), and the first
// column of each currency column (EURO, LIRE) in either table.
inline constexpr int AMOUNT_SCREEN_ROW[AMOUNT_ROWS] = {15, 18, 19, 27, 28};
inline constexpr int TOTAL_SCREEN_ROW[TOTAL_ROWS] = {21, 24, 30};
inline constexpr int AMOUNT_SCREEN_COLUMN[CURRENCY_COLUMNS] = {33, 56};

// The mask each currency column's amounts and totals are written with.
inline constexpr const AmountMask* CURRENCY_MASK[CURRENCY_COLUMNS] = {&EURO_MASK, &LIRE_MASK};

// The form's seventeen lines, rows 15 to 31, in code page 437.
extern const char* const FORM_LINE_TEXT[FORM_LINES];

void DrawFormLabels();
void RefreshWorkScreen();

}  // namespace nus
