// The instructions pager: each call writes the header with the page number
// and the sixteen rows of the next page, with nothing erased first: every
// row is a full 80 characters, so it replaces whatever the last page left.
#include "help/pager.h"

#include <string_view>

#include "calculator/calculator_state.h"
#include "console/text_screen.h"
#include "help/help_pages.h"

namespace nus {

int16_t HelpPage = 0;

void ShowNextHelpPage() {
  SetForeground(ColourSet.labelColour);
  SetCursor(HELP_HEADER_ROW, 1);
  HelpPage = static_cast<int16_t>(HelpPage + 1 > HELP_PAGE_COUNT ? 1 : HelpPage + 1);
  WriteText(HELP_HEADER);
  WriteInteger(HelpPage);
  for (const char* line : HELP_PAGES[HelpPage - 1]) WriteLine(std::string_view(line, HELP_LINE_WIDTH));
}

}  // namespace nus
