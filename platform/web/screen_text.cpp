/*
 * Reduces the surface's shadow to a plain character grid, which callers can compare bytewise
 * before having it formatted as UTF-8 lines.
 */
#include "platform/web/screen_text.h"

#include "console/bounded_text.h"
#include "console/cp437.h"

namespace nus {

namespace {

// A standing cell holding 0 also reads as a space, so no reading contains a 0.
uint8_t CharacterAt(const GraphicsSurface& s, int row, int column) {
  const ShadowCell& cell = s.cells[row][column];
  return cell.standing && cell.character ? cell.character : ' ';
}

void PutCp437(BoundedText& w, uint8_t byte) {
  char utf8[4];
  w.Put({utf8, static_cast<size_t>(Cp437ToUtf8(byte, utf8))});
}

}  // namespace

void ReadShadowText(const GraphicsSurface& surface, ShadowText& out) {
  for (int r = 0; r < SHADOW_ROWS; ++r)
    for (int c = 0; c < GRID_COLUMNS; ++c) out.characters[r][c] = CharacterAt(surface, r, c);
}

size_t FormatScreenText(const ShadowText& text, char* out) {
  BoundedText w{out, SCREEN_TEXT_CAPACITY};
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    // An all-blank row ends at 0 yet still gets its line feed, so line and row numbers agree.
    int end = GRID_COLUMNS;
    while (end > 0 && text.characters[r][end - 1] == ' ') --end;
    for (int c = 0; c < end; ++c) PutCp437(w, text.characters[r][c]);
    w.Put("\n");
  }
  return w.length;
}

}  // namespace nus
