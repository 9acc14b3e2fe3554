// Where the 640 x 480 image lands in a window of any size: the largest whole
// multiple that fits, centred, with black bars around it. Whole multiples
// keep every pixel a sharp square of the same size.
#pragma once

namespace nus {

struct ViewRect {
  int scale;  // 1 or more
  int x, y;   // top left in the window; negative when the window is smaller
  int width, height;
};

ViewRect FitView(int windowWidth, int windowHeight);

// The window's first scale: 2 when the desktop's usable area takes it, else 1.
int StartingScale(int usableWidth, int usableHeight);

}  // namespace nus
