// What a screen reader is given of the program: the canvas is only a picture,
// so the page also holds the text shadow as lines of text, and after each key
// a sentence on the active field. Both are read off the surface's shadow, as
// the screen shows them, into fixed buffers (nothing is allocated per frame).
// Kept free of any browser header so the native tests can check it.
#pragma once
#include <cstddef>
#include <cstdint>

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

inline constexpr size_t ANNOUNCEMENT_CAPACITY = 512;

// The change due as last said, so that it is said again only when it changes.
struct SpokenChange {
  bool known = false;
  char euro[16] = {};
  char lire[16] = {};
};

// After a key: "Campo attivo <row label> <column label>: <euro> in EURO,
// <lire> in LIRE." and, when the change due differs from `spoken`, " Resto:
// <euro> in EURO, <lire> in LIRE." (labels and figures as on screen). The
// first reading of the change only sets `spoken`. Nothing (0) when the work
// screen is not showing. out holds ANNOUNCEMENT_CAPACITY bytes and is
// always ended by a NUL.
size_t DescribeActiveField(const GraphicsSurface& surface, SpokenChange& spoken, char* out);

}  // namespace nus
