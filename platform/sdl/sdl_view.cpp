#include "platform/sdl/sdl_view.h"

#include <algorithm>

#include "console/text_screen.h"

namespace nus {

ViewRect FitView(int windowWidth, int windowHeight) {
  int scale = std::max(1, std::min(windowWidth / SCREEN_WIDTH, windowHeight / SCREEN_HEIGHT));
  ViewRect v;
  v.scale = scale;
  v.width = SCREEN_WIDTH * scale;
  v.height = SCREEN_HEIGHT * scale;
  v.x = (windowWidth - v.width) / 2;
  v.y = (windowHeight - v.height) / 2;
  return v;
}

int StartingScale(int usableWidth, int usableHeight) {
  return usableWidth >= 2 * SCREEN_WIDTH && usableHeight >= 2 * SCREEN_HEIGHT ? 2 : 1;
}

}  // namespace nus
