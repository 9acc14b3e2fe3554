#include "console/text_screen.h"

#include <bit>
#include <cstring>

#include "console/failure.h"
#include "console/font.h"
#include "console/host.h"

namespace nus {

// The adapter's 6-bit levels 0, 21, 42, 63 scaled to 8 bits.
const Rgb STANDARD_PALETTE[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

GraphicsSurface Surface;
TextScreen Screen;

namespace {

constexpr uint16_t CONSOLE_SEGMENT = 0x0002;

// For each glyph row byte, the eight pixels as 0xFF (ink) or 0x00 bytes,
// leftmost pixel (the byte's top bit) first, held in a uint64_t whose bytes
// in memory are those pixels in that order, on either byte order: storing
// it with memcpy puts the pixels in place. The ink colour is the same in
// every byte, so masking with it keeps them in place too. (Shifted by the
// byte order rather than bit_cast, which the browser build's library lacks.)
static_assert(std::endian::native == std::endian::little ||
              std::endian::native == std::endian::big);
struct GlyphRowMasks {
  uint64_t bytes[256];
  constexpr GlyphRowMasks() : bytes{} {
    for (int b = 0; b < 256; ++b) {
      uint64_t v = 0;
      for (int x = 0; x < 8; ++x) {
        const uint64_t pixel = (b & (0x80 >> x)) ? 0xFF : 0x00;
        // The byte at memory offset x.
        const int shift = std::endian::native == std::endian::little ? 8 * x : 8 * (7 - x);
        v |= pixel << shift;
      }
      bytes[b] = v;
    }
  }
};
constexpr GlyphRowMasks GLYPH_ROW_MASK;

void BlankSurface() {
  std::memset(Surface.pixels, 0, sizeof Surface.pixels);
  std::memset(Surface.cells, 0, sizeof Surface.cells);
  Surface.dirty = true;
}

// Rows 2..rows-1 move up one text row; the last row of the window becomes
// black; the grid's last row is not touched.
void ScrollWindow() {
  const int h = Screen.cellHeight;
  const int windowRows = Screen.rows - 1;
  std::memmove(&Surface.pixels[0][0], &Surface.pixels[h][0],
               static_cast<size_t>((windowRows - 1) * h) * SCREEN_WIDTH);
  std::memset(&Surface.pixels[(windowRows - 1) * h][0], 0, static_cast<size_t>(h) * SCREEN_WIDTH);
  const int s = h / 8;  // shadow rows per text row
  std::memmove(&Surface.cells[0][0], &Surface.cells[s][0],
               sizeof(ShadowCell) * static_cast<size_t>((windowRows - 1) * s) * GRID_COLUMNS);
  std::memset(&Surface.cells[(windowRows - 1) * s][0], 0,
              sizeof(ShadowCell) * static_cast<size_t>(s) * GRID_COLUMNS);
  Surface.dirty = true;
}

// Every glyph of the 8 x 8 set as its eight pixel rows of ink masks, so
// that drawing a cell is eight loads, eight masks and eight stores. Built
// once from the font before the program starts; the font never changes.
struct CellMasks {
  uint64_t rows[256][8];
};

CellMasks BuildCellMasks() {
  CellMasks masks{};
  for (int c = 0; c < 256; ++c)
    for (int y = 0; y < 8; ++y) masks.rows[c][y] = GLYPH_ROW_MASK.bytes[FONT_8X8[c][y]];
  return masks;
}

const CellMasks CELL_MASKS = BuildCellMasks();

// One cell of the 60-row grid, the grid the system writes on: the pixel
// rows are all worked out before the first is stored.
inline void DrawCell8(int row, int column, uint8_t character, uint8_t fg) {
  const uint64_t ink = fg * 0x0101010101010101ull;
  const uint64_t* masks = CELL_MASKS.rows[character];
  uint64_t pixels[8];
  for (int y = 0; y < 8; ++y) pixels[y] = masks[y] & ink;
  uint8_t* top = &Surface.pixels[(row - 1) * 8][(column - 1) * 8];
  for (int y = 0; y < 8; ++y) std::memcpy(top + y * SCREEN_WIDTH, &pixels[y], 8);
  Surface.cells[row - 1][column - 1] = ShadowCell{character, fg, 1};
  Surface.dirty = true;
}

// A cell of the 30-row grid: sixteen rows over two shadow cells, the
// character recorded in the upper one.
void DrawCell16(int row, int column, uint8_t character, uint8_t fg) {
  const uint8_t* glyph = FONT_8X16[character];
  const int y0 = (row - 1) * 16;
  const int x0 = (column - 1) * 8;
  const uint64_t ink = fg * 0x0101010101010101ull;
  for (int y = 0; y < 16; ++y) {
    const uint64_t pixels = GLYPH_ROW_MASK.bytes[glyph[y]] & ink;
    std::memcpy(&Surface.pixels[y0 + y][x0], &pixels, 8);
  }
  const int s = y0 / 8;
  Surface.cells[s][column - 1] = ShadowCell{character, fg, 1};
  Surface.cells[s + 1][column - 1] = ShadowCell{0, 0, 0};
  Surface.dirty = true;
}

// A character past the last column (it first takes the line end), or in
// the 30-row grid.
[[gnu::noinline]] void WriteCharElsewhere(uint8_t character) {
  if (Screen.cursorColumn == 81) LineEnd();
  const uint8_t fg = static_cast<uint8_t>(Screen.foreground);
  if (Screen.cellHeight == 8)
    DrawCell8(Screen.cursorRow, Screen.cursorColumn, character, fg);
  else
    DrawCell16(Screen.cursorRow, Screen.cursorColumn, character, fg);
  ++Screen.cursorColumn;
}

// The fit rule: a text longer than the columns left on the row (counting the
// cursor's own; none past column 80) starts on the next row, unless the
// cursor is at column 1, so a text longer than a row written there simply
// runs on. The rule as first written also names texts longer than 255
// characters; no row has more than 80 columns, so such a text is always
// past the columns left too: that case never decides anything, and stays
// only so that the code reads as the rule does.
void FitRule(size_t length) {
  const int c = Screen.cursorColumn;
  const int free = c == 81 ? 0 : 80 - (c - 1);
  if ((length > static_cast<size_t>(free) || length > 255) && c != 1) LineEnd();
}

// The character output of a whole string, one character at a time.
void WriteBytes(std::string_view text) {
  for (const char c : text) WriteChar(static_cast<uint8_t>(c));
}

}  // namespace

void SetDisplayMode() {
  if (!CurrentHost().EnterDisplay())
    FatalErrorReport(ILLEGAL_FUNCTION_CALL, {CONSOLE_SEGMENT, 0x0007});
  BlankSurface();
  Screen = TextScreen{};
}

void SetTextGrid(int columns, int rows) {
  if (columns == GRID_COLUMNS && rows == Screen.rows) return;
  if (columns != GRID_COLUMNS || (rows != 60 && rows != 30))
    FatalErrorReport(ILLEGAL_FUNCTION_CALL, {CONSOLE_SEGMENT, 0x0008});
  BlankSurface();
  Screen.rows = rows;
  Screen.cellHeight = SCREEN_HEIGHT / rows;
  Screen.cursorRow = 1;
  Screen.cursorColumn = 1;
}

void ClearScreen() {
  BlankSurface();
  Screen.cursorRow = 1;
  Screen.cursorColumn = 1;
}

void SetForeground(int colour) {
  if (colour < 0 || colour > 15) FatalErrorReport(ILLEGAL_FUNCTION_CALL, {CONSOLE_SEGMENT, 0x000A});
  Screen.foreground = colour;
}

void SetCursor(int row, int column) {
  if (row < 1 || row > Screen.rows || column < 1 || column > GRID_COLUMNS)
    FatalErrorReport(ILLEGAL_FUNCTION_CALL, {CONSOLE_SEGMENT, 0x0009});
  Screen.cursorRow = row;
  Screen.cursorColumn = column;
}

void WriteChar(uint8_t character) {
  // Most characters land in the 60-row grid with the cursor inside the row:
  // that way stays short, and the rest goes through WriteCharElsewhere.
  const int column = Screen.cursorColumn;
  if (column == 81 || Screen.cellHeight != 8) [[unlikely]] {
    WriteCharElsewhere(character);
    return;
  }
  DrawCell8(Screen.cursorRow, column, character, static_cast<uint8_t>(Screen.foreground));
  Screen.cursorColumn = column + 1;
}

void LineEnd() {
  Screen.cursorColumn = 1;
  if (Screen.cursorRow == Screen.rows) Screen.cursorRow = Screen.rows - 1;
  if (Screen.cursorRow == Screen.rows - 1)
    ScrollWindow();
  else
    ++Screen.cursorRow;
}

void WriteText(std::string_view text) {
  FitRule(text.size());
  WriteBytes(text);
}

void WriteLine(std::string_view text) {
  WriteText(text);
  LineEnd();
}

void WriteInteger(int16_t value) {
  char text[8];
  int n = 0;
  int magnitude = value < 0 ? -static_cast<int>(value) : value;
  text[n++] = value < 0 ? '-' : ' ';
  char digits[6];
  int d = 0;
  do {
    digits[d++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (d > 0) text[n++] = digits[--d];
  text[n++] = ' ';
  WriteLine(std::string_view(text, static_cast<size_t>(n)));
}

}  // namespace nus
