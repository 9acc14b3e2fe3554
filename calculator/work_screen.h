// The amount form's fixed labels and rules, and the refresh that rewrites its
// amounts, totals and the flashing address on every pass.
#pragma once

namespace nus {

inline constexpr int FORM_TOP_ROW = 15;
inline constexpr int FORM_LINES = 17;
inline constexpr int ADDRESS_ROW = 34;
inline constexpr int ADDRESS_COLUMN = 51;

// Screen places of the amounts and totals (rows and columns from 1).
int AmountScreenRow(int amountRow);
int TotalScreenRow(int totalRow);
int AmountScreenColumn(int column);

// The form's seventeen lines, rows 15 to 31, in code page 437.
extern const char* const FORM_LINE_TEXT[FORM_LINES];

void DrawFormLabels();
void RefreshWorkScreen();

}  // namespace nus
