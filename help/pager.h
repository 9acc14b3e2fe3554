// The six pages of Italian instructions shown one after another on I.
#pragma once
#include <cstdint>

namespace nus {

// Advances page (0, or the page shown last: 1..6; after 6, 1 again) and
// writes that page in the given colour over rows 37 to 53.
void ShowNextHelpPage(int16_t& page, int colour);

}  // namespace nus
