// Placeholder presentation until the graphics land: one frame, ended by any key.
#include "console/keyboard.h"
#include "presentation/banner.h"
#include "presentation/splash.h"

namespace nus {

void TitleBanner() {}

void SplashSequence() {
  ++gRunCounters.frames;
  (void)PollKey();
}

}  // namespace nus
