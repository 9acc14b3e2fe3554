// The texts of the instructions pager: its header and its six pages of
// sixteen full-width rows, readable by the tests as they are written.
#pragma once

namespace nus {

inline constexpr int HELP_PAGE_COUNT = 6;
inline constexpr int HELP_PAGE_LINES = 16;
inline constexpr int HELP_LINE_WIDTH = 80;
inline constexpr int HELP_HEADER_ROW = 37;

// "ISTRUZIONI", 61 blanks, "Pag.": the page number follows it.
inline constexpr char HELP_HEADER[] =
    "ISTRUZIONI                                                             Pag.";
static_assert(sizeof HELP_HEADER == 76);

extern const char HELP_PAGES[HELP_PAGE_COUNT][HELP_PAGE_LINES][HELP_LINE_WIDTH + 1];

}  // namespace nus
