#include "platform/web/screen_text.h"

#include <cstring>

#include "console/cp437.h"

namespace nus {

namespace {

uint8_t CharacterAt(const GraphicsSurface& s, int row, int column) {
  const ShadowCell& cell = s.cells[row][column];
  return cell.shown && cell.character ? cell.character : ' ';
}

// Appends to a bounded buffer; text past the end is dropped.
struct Writer {
  char* out;
  size_t capacity;
  size_t length = 0;

  void Put(const char* text, size_t n) {
    if (n > capacity - length) n = capacity - length;
    std::memcpy(out + length, text, n);
    length += n;
  }
  void PutCp437(uint8_t byte) {
    char utf8[4];
    Put(utf8, static_cast<size_t>(Cp437ToUtf8(byte, utf8)));
  }
};

}  // namespace

void ReadShadowText(const GraphicsSurface& surface, ShadowText& out) {
  for (int r = 0; r < SHADOW_ROWS; ++r)
    for (int c = 0; c < GRID_COLUMNS; ++c) out.characters[r][c] = CharacterAt(surface, r, c);
}

size_t FormatScreenText(const ShadowText& text, char* out) {
  Writer w{out, SCREEN_TEXT_CAPACITY};
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    int end = GRID_COLUMNS;
    while (end > 0 && text.characters[r][end - 1] == ' ') --end;
    for (int c = 0; c < end; ++c) w.PutCp437(text.characters[r][c]);
    w.Put("\n", 1);
  }
  return w.length;
}

}  // namespace nus
