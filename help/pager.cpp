#include "help/pager.h"

namespace nus {

int16_t HelpPage = 0;

// Placeholder until the pages land.
void ShowNextHelpPage() {
  HelpPage = static_cast<int16_t>(HelpPage + 1 > 6 ? 1 : HelpPage + 1);
}

}  // namespace nus
