#include "presentation/icon.h"

#include <cstring>

#include "console/graphics.h"
#include "console/text_screen.h"
#include "presentation/banner.h"

namespace nus {

namespace {

// The N takes banner columns 1-5 of rows 1-7; it stands in a square of 7 x 7
// cells with one empty column on each side.
constexpr int LETTER_COLUMNS = 5;
constexpr int LETTER_ROWS = 7;
constexpr int ICON_CELLS = 7;
constexpr float DISC_SHARE = 0.42f;  // disc radius over cell size

// What the drawing overwrites, kept while it borrows the surface's
// top-left corner: its pixels and the text shadow of its cells. The discs
// stand inside the icon's square, but a rounded outline may land a pixel
// past it, so the corner kept is two pixels wider and taller. Only the
// corner is kept: a small icon costs a small copy.
constexpr int MARGIN = 2;
constexpr int CORNER = ICON_MAX_SIZE + MARGIN;
constexpr int CORNER_CELLS = (CORNER + 7) / 8;
uint8_t SavedPixels[CORNER][CORNER];
ShadowCell SavedCells[CORNER_CELLS][CORNER_CELLS];

}  // namespace

bool RenderIcon(int size, uint8_t* out) {
  if (size < ICON_MIN_SIZE || size > ICON_MAX_SIZE) return false;
  const auto width = static_cast<size_t>(size);
  const int corner = size + MARGIN;
  const int cells = (corner + 7) / 8;
  const bool dirty = Surface.dirty;
  for (int y = 0; y < corner; ++y)
    std::memcpy(SavedPixels[y], Surface.pixels[y], static_cast<size_t>(corner));
  for (int r = 0; r < cells; ++r)
    std::memcpy(SavedCells[r], Surface.cells[r], sizeof(ShadowCell) * static_cast<size_t>(cells));
  // Black under the whole corner, so that what stood there cannot steer a fill.
  for (int y = 0; y < corner; ++y) std::memset(Surface.pixels[y], 0, static_cast<size_t>(corner));
  const float cell = static_cast<float>(size) / ICON_CELLS;
  const float radius = cell * DISC_SHARE;
  for (int r = 1; r <= LETTER_ROWS; ++r) {
    for (int c = 1; c <= LETTER_COLUMNS; ++c) {
      if (BannerRows[r - 1][c - 1] != '1') continue;
      const float x = (static_cast<float>(c) + 0.5f) * cell;
      const float y = (static_cast<float>(r - 1) + 0.5f) * cell;
      // The banner's diagonal stripes of colour.
      const int colour = (c + r) % 4 + 7;
      DrawCircle(x, y, radius, colour);
      FloodFill(x, y, colour);
    }
  }
  for (int y = 0; y < size; ++y) std::memcpy(out + y * size, Surface.pixels[y], width);
  for (int y = 0; y < corner; ++y)
    std::memcpy(Surface.pixels[y], SavedPixels[y], static_cast<size_t>(corner));
  for (int r = 0; r < cells; ++r)
    std::memcpy(Surface.cells[r], SavedCells[r], sizeof(ShadowCell) * static_cast<size_t>(cells));
  Surface.dirty = dirty;
  return true;
}

}  // namespace nus
