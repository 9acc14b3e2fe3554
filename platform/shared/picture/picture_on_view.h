// The picture a scaling host has on view, kept as the program's colour
// indices (to see what a new frame changed) and in RGB (the scaling's input,
// platform/shared/picture/picture_fit.h): the window and the browser convert,
// scale and put again only the rectangle that changed.
#pragma once
#include <cstdint>

#include "console/text_screen.h"

namespace nus {

// Picture pixels [x0, x1) x [y0, y1); empty when x0 >= x1.
struct PictureSpan {
  int x0, y0, x1, y1;
};

class PictureOnView {
 public:
  // Nothing on view yet: the first update takes the whole picture.
  PictureOnView();

  // Brings the copy up to date with the surface and returns the rectangle
  // that changed since the last update (all of it when `whole`: a window or
  // canvas drawn afresh).
  PictureSpan Update(const GraphicsSurface& surface, bool whole);

  // The picture on view, three bytes a pixel, row by row (as the replay's
  // {raw}).
  const uint8_t* Rgb() const { return rgb_; }

 private:
  uint8_t index_[SCREEN_HEIGHT][SCREEN_WIDTH];
  uint8_t rgb_[SCREEN_HEIGHT * SCREEN_WIDTH * 3];
};

}  // namespace nus
