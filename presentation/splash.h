// The opening presentation: three lines of text under a spinning star, ended
// by any key (which it uses up) or by the end of its course.
#pragma once

namespace nus {

void SplashSequence();

}  // namespace nus
