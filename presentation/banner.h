// The title banner of filled discs at the top of the work screen: the word
// NUSTELIGON over EURO/LIRE, one small disc per marked cell of a fixed table
// of bit rows, coloured in diagonal stripes.
#pragma once

namespace nus {

inline constexpr int BANNER_WIDTH = 640;
inline constexpr int BANNER_HEIGHT = 100;
inline constexpr int BANNER_SIDE = 160;
inline constexpr int BANNER_TOP = 10;
inline constexpr int BANNER_ROW_COUNT = 15;
inline constexpr double BANNER_DISC_DIVISOR = 2.5;

// Fifteen rows of 64 cells, "1" where a disc goes; row 1 is the top row.
extern const char* const BannerRows[BANNER_ROW_COUNT];

// Draws the banner with DrawCircle and FloodFill only: no text, and the text
// cursor and colour stay as they were. Keeps no state between calls.
void TitleBanner();

}  // namespace nus
