#include "platform/shared/picture/picture_on_view.h"

#include <algorithm>
#include <cstring>

namespace nus {

PictureOnView::PictureOnView() {
  // No colour index is 255, so every pixel differs from the first frame.
  std::memset(index_, 0xFF, sizeof index_);
  std::memset(rgb_, 0, sizeof rgb_);
}

PictureSpan PictureOnView::Update(const GraphicsSurface& surface, bool whole) {
  // The work screen redraws every amount on every pass, but from one frame
  // to the next mostly only the flashing address changes.
  PictureSpan span{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  if (!whole) {
    span = {SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0};
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      const uint8_t* now = surface.pixels[y];
      const uint8_t* was = index_[y];
      if (std::memcmp(now, was, SCREEN_WIDTH) == 0) continue;
      int left = 0, right = SCREEN_WIDTH;
      while (now[left] == was[left]) ++left;
      while (now[right - 1] == was[right - 1]) --right;
      span.x0 = std::min(span.x0, left), span.x1 = std::max(span.x1, right);
      span.y0 = std::min(span.y0, y), span.y1 = y + 1;
    }
    if (span.x0 >= span.x1) return {0, 0, 0, 0};
  }
  for (int y = span.y0; y < span.y1; ++y) {
    const auto width = static_cast<size_t>(span.x1 - span.x0);
    std::memcpy(&index_[y][span.x0], &surface.pixels[y][span.x0], width);
    uint8_t* rgb = &rgb_[(y * SCREEN_WIDTH + span.x0) * 3];
    for (int x = span.x0; x < span.x1; ++x, rgb += 3) {
      const auto& c = STANDARD_PALETTE[index_[y][x] & 15];
      rgb[0] = c.r, rgb[1] = c.g, rgb[2] = c.b;
    }
  }
  return span;
}

}  // namespace nus
