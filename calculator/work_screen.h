// The amount form's fixed labels and rules, and the refresh that rewrites its
// amounts, totals and the flashing address on every pass.
#pragma once

namespace nus {

void DrawFormLabels();
void RefreshWorkScreen();

}  // namespace nus
