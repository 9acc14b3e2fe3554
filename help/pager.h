// The six pages of Italian instructions shown one after another on I.
#pragma once
#include <cstdint>

namespace nus {

extern int16_t HelpPage;  // 0 after a work-screen start, then 1..6
void ShowNextHelpPage();

}  // namespace nus
