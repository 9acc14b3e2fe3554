// The key legend (row 32) and the footer's three lines (rows 33 to 35),
// written once per work-screen start.
#include "calculator/legend.h"

#include <iterator>
#include <string_view>

#include "calculator/calculator_state.h"
#include "calculator/work_screen.h"
#include "console/maker_address.h"
#include "console/text_screen.h"

namespace nus {

namespace {

// The legend's own colours, not roles of the form.
constexpr int LEGEND_TEXT_COLOUR = 3;
constexpr int LEGEND_KEY_COLOUR = 11;

struct LegendPiece {
  std::string_view text;
  int colour;
};

constexpr LegendPiece LEGEND[] = {
    {"FUNZIONI: ", LEGEND_TEXT_COLOUR},
    {"ESC", LEGEND_KEY_COLOUR},
    {"i dal programma   ", LEGEND_TEXT_COLOUR},
    {"R", LEGEND_KEY_COLOUR},
    {"icomincia   ", LEGEND_TEXT_COLOUR},
    {"C", LEGEND_KEY_COLOUR},
    {"ancella campo   ", LEGEND_TEXT_COLOUR},
    {"B", LEGEND_KEY_COLOUR},
    {"ack   ", LEGEND_TEXT_COLOUR},
    {"I", LEGEND_KEY_COLOUR},
    {"struzioni", LEGEND_TEXT_COLOUR},
};

constexpr size_t LegendWidth() {
  size_t n = 0;
  for (const LegendPiece& piece : LEGEND) n += piece.text.size();
  return n;
}
static_assert(LegendWidth() == 78);

// 80 times the double line, 205 in code page 437.
constexpr char FOOTER_RULE[] =
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
static_assert(sizeof FOOTER_RULE == 81);

}  // namespace

// The refresh writes the web address over the first 18 characters of the
// download address from ADDRESS_COLUMN; the two must stay aligned.
static_assert(sizeof FOOTER_LINE == 81);
static_assert(std::string_view(FOOTER_LINE).substr(ADDRESS_COLUMN - 1, 27) ==
              MAKER_DOWNLOAD_ADDRESS);

void DrawLegendAndFooter() {
  SetCursor(32, 1);
  for (size_t i = 0; i < std::size(LEGEND); ++i) {
    SetForeground(LEGEND[i].colour);
    if (i + 1 < std::size(LEGEND)) {
      WriteText(LEGEND[i].text);
    } else {
      WriteLine(LEGEND[i].text);
    }
  }
  SetForeground(ColourSet.computedColour);
  WriteLine(FOOTER_RULE);
  SetForeground(ColourSet.editableColour);
  WriteLine(std::string_view(FOOTER_LINE, 80));
  SetForeground(ColourSet.computedColour);
  WriteLine(FOOTER_RULE);
}

}  // namespace nus
