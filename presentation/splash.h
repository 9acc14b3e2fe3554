// The opening presentation: three lines of text under a spinning star, ended
// by any key (which it uses up) or by the end of its course.
#pragma once

namespace nus {

inline constexpr int STAR_POINTS = 10;
inline constexpr int STAR_CENTRE_X = 320;
inline constexpr int STAR_CENTRE_Y = 240;
inline constexpr int STAR_COLOUR = 14;
inline constexpr int ERASE_COLOUR = 0;
inline constexpr int AMPLITUDE_LOW = 40;
inline constexpr int AMPLITUDE_HIGH = 185;
// turnDegrees and tiltDegrees take 121 values each, spinDegrees 25.
inline constexpr long SPLASH_FRAME_COUNT = 121L * 121L * 25L;

// The presentation's working values, all double precision.
struct SplashState {
  double piValue;
  double amplitude;
  double amplitudeRate;
  double amplitudeDirection;
  double frameWait;
  double depth;
  double depthRate;
  double depthDirection;
  double pointX[STAR_POINTS];
  double pointY[STAR_POINTS];
};

// The state of the presentation running now (or last run).
extern SplashState Splash;

// The values the presentation starts from.
SplashState InitialSplashState();

// One frame's arithmetic: the new size and depth (exactly two NextRandom
// calls, size first) and the ten points for the given counters.
void AdvanceSplashState(SplashState& state, int turnDegrees, int tiltDegrees, int spinDegrees);

// The star: nine segments (point 9 is not joined back to point 0), each
// drawn five times shifted by -2..2 along the down-right diagonal.
void DrawStar(const SplashState& state, int colour);

void SplashSequence();

}  // namespace nus
