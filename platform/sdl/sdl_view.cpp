/*
 * Sizes the window by whole-number division, leaving it to FitPicture only when not even one full
 * screen fits.
 */
#include "platform/sdl/sdl_view.h"

#include <algorithm>

#include "console/text_screen.h"
#include "platform/shared/picture/picture_fit.h"

namespace nus {

WindowStart StartingWindow(int usableWidth, int usableHeight, int requested) {
  // The tighter side decides: 1920 x 1040 gives min(3, 2), so 1280 x 960 even if 3 is requested.
  const int fits = std::min(usableWidth / SCREEN_WIDTH, usableHeight / SCREEN_HEIGHT);
  if (fits >= 1) {
    const int scale = requested > 0 ? std::min(requested, fits) : fits;
    return {SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, scale};
  }
  const PictureFit shrunk = FitPicture(usableWidth, usableHeight, false);
  // Scale 1 here keeps an empty size from reaching the caller.
  if (shrunk.width <= 0) return {SCREEN_WIDTH, SCREEN_HEIGHT, 1};  // nothing known to fit
  return {shrunk.width, shrunk.height, 0};
}

}  // namespace nus
