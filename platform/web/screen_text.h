// What a screen reader is given of the program: the canvas is only a picture,
// so the page also holds the text shadow as lines of text, read off the
// surface's shadow as the screen shows it, and after each key the
// calculator's sentence on the active field (DescribeActiveField). Fixed
// buffers, nothing allocated per frame. Kept free of any browser header so
// the native tests can check it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "calculator/field_announcement.h"
#include "console/text_screen.h"

namespace nus {

// 60 rows of up to 80 characters of at most 3 UTF-8 bytes, each row ending
// in a line feed.
inline constexpr size_t SCREEN_TEXT_CAPACITY = SHADOW_ROWS * (GRID_COLUMNS * 3 + 1);

// The shadow's characters as the screen shows them, a blank where no
// character stands: what the text copy changes with (colours do not count).
struct ShadowText {
  uint8_t characters[SHADOW_ROWS][GRID_COLUMNS];
};
void ReadShadowText(const GraphicsSurface& surface, ShadowText& out);

// The 60 rows as UTF-8 lines, trailing blanks dropped, each ending in "\n".
// out holds SCREEN_TEXT_CAPACITY bytes; returns the length written.
size_t FormatScreenText(const ShadowText& text, char* out);

}  // namespace nus
