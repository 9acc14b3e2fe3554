// The six pages of Italian instructions shown one after another on I.
#pragma once
#include <cstdint>

namespace nus {

extern int16_t HelpPage;  // 0 after a work-screen start, then 1..6
// Writes the next page (after 6, page 1 again) over rows 37 to 53.
void ShowNextHelpPage();

}  // namespace nus
