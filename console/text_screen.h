// The 640 x 480 16-colour surface and the character grid laid over it: the
// only place pixels are kept. Beside the pixels it keeps a text shadow (the
// last character and colour written into each 8 x 8 cell) so that hosts
// without pixels and the tests can read the screen as text.
#pragma once
#include <cstdint>
#include <string_view>

namespace nus {

inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int SCREEN_HEIGHT = 480;
inline constexpr int GRID_COLUMNS = 80;
inline constexpr int SHADOW_ROWS = 60;  // 8 x 8 cells

struct Rgb {
  uint8_t r, g, b;
};
extern const Rgb STANDARD_PALETTE[16];

struct ShadowCell {
  uint8_t character;  // code page 437
  uint8_t colour;
  uint8_t standing;  // 0: no character stands here (blank, or graphics over it)
};

struct GraphicsSurface {
  uint8_t pixels[SCREEN_HEIGHT][SCREEN_WIDTH];
  ShadowCell cells[SHADOW_ROWS][GRID_COLUMNS];
  bool dirty;  // drawn on since last handed to the host
};

struct TextScreen {
  int rows = 30;  // 30 after SetDisplayMode, 60 after SetTextGrid(80, 60)
  int cellHeight = 16;
  int cursorRow = 1;     // 1..rows
  int cursorColumn = 1;  // 1..81, 81 meaning past the last column
  int foreground = 15;
};

extern GraphicsSurface Surface;
extern TextScreen Screen;

void SetDisplayMode();
void SetTextGrid(int columns, int rows);
void ClearScreen();
void SetForeground(int colour);
void SetCursor(int row, int column);
void WriteText(std::string_view text);
void WriteLine(std::string_view text);
void WriteInteger(int16_t value);

// Character output and the line end, used by the formatted amounts too.
// WriteChar writes where the cursor is (past column 80 it takes the line end
// first). WriteText, WriteLine and WriteInteger first apply the fit rule:
// an item that does not fit on the rest of its row starts on the next one,
// unless the cursor is at column 1, where it is never moved.
void WriteChar(uint8_t character);
void LineEnd();

// A graphics write of one pixel: clipped to the surface, and drops the text
// shadow of the cell it lands in.
inline void PutPixel(int x, int y, uint8_t colour) {
  if (static_cast<unsigned>(x) >= SCREEN_WIDTH || static_cast<unsigned>(y) >= SCREEN_HEIGHT) return;
  Surface.pixels[y][x] = colour;
  Surface.cells[y >> 3][x >> 3].standing = 0;
  Surface.dirty = true;
}

}  // namespace nus
