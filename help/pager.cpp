// The instructions pager: each call writes the header with the page number
// and the sixteen rows of the next page, with nothing erased first: every
// row is a full 80 characters, so it replaces whatever the last page left.
#include "help/pager.h"

#include <string_view>

#include "console/text_screen.h"
#include "help/help_pages.h"

namespace nus {

void ShowNextHelpPage(int16_t& page, int colour) {
  SetForeground(colour);
  SetCursor(HELP_HEADER_ROW, 1);
  page = static_cast<int16_t>(page + 1 > HELP_PAGE_COUNT ? 1 : page + 1);
  WriteText(HELP_HEADER);
  WriteInteger(page);
  for (const char* line : HELP_PAGES[page - 1]) WriteLine(std::string_view(line, HELP_LINE_WIDTH));
}

}  // namespace nus
