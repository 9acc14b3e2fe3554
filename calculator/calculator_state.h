// The work screen's data: amounts, totals, typed digit strings, the active
// field and the colour roles, held in plain static tables for the whole run.
#pragma once

namespace nus {

// First half of the work-screen reset: every typed string back to "0".
void ResetEntries();
// The four colour roles of the form.
void SetColourSet();
// Second half: amounts and totals zero, the cursor on A / EURO.
void ResetAmountsAndCursor();

}  // namespace nus
