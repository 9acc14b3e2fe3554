#include "presentation/splash.h"

#include <cmath>
#include <string_view>

#include "console/clock.h"
#include "console/graphics.h"
#include "console/keys.h"
#include "console/maker_address.h"
#include "console/random.h"
#include "console/run_counters.h"
#include "console/text_screen.h"

namespace nus {

SplashState Splash;

namespace {

// The original's decimal constants were single precision and entered its
// double arithmetic as such: 3.1415 is 3.1414999961853027 here, not 3.1415.
constexpr double Single(float value) { return static_cast<double>(value); }

const double PI_VALUE = Single(3.1415f);
const double AMPLITUDE_RATE = Single(0.03f);
const double FRAME_WAIT = Single(0.005f);
const double DEPTH_RATE = Single(0.01f);
const double DEPTH_LOW = Single(-0.9f);
const double DEPTH_HIGH = 3.0;
const double STAR_STRETCH_X = Single(1.6f);

constexpr std::string_view PRESENTS = "presenta";
constexpr std::string_view TITLE = "NUSTELIGON IN LIRE ED EURO";

// Each line starts at column (80 - n) / 2, one column left of the centre
// for an even length.
void WriteCentred(int row, std::string_view text) {
  SetCursor(row, (GRID_COLUMNS - static_cast<int>(text.size())) / 2);
  WriteLine(text);
}

void WriteTexts() {
  SetForeground(11);
  WriteCentred(20, MAKER_ADDRESS);
  WriteCentred(22, PRESENTS);
  SetForeground(12);
  WriteCentred(24, TITLE);
}

// True when a key ended the wait (the key is used up). The frame ends when
// the clock is frameWait past the noted value, which on the PC clock is the
// next tick.
bool KeyDuringWait(double frameWait) {
  const float noted = ClockSeconds();
  for (;;) {
    const float now = ClockSeconds();
    if (static_cast<double>(now) - static_cast<double>(noted) >= frameWait) return false;
    // Mended: at midnight the clock falls back to 0, and the original then
    // waited for a key forever with the star standing still. A changed but
    // smaller clock value ends the frame instead.
    if (now < noted) return false;
    if (!PollKey().Empty()) return true;
  }
}

}  // namespace

SplashState InitialSplashState() {
  SplashState s{};
  s.piValue = PI_VALUE;
  s.amplitude = 180;
  s.amplitudeRate = AMPLITUDE_RATE;
  s.amplitudeDirection = -1;
  s.frameWait = FRAME_WAIT;
  s.depth = 1;
  s.depthRate = DEPTH_RATE;
  s.depthDirection = -1;
  return s;
}

void AdvanceSplashState(SplashState& s, int turnDegrees, int tiltDegrees, int spinDegrees) {
  // The reversal acts on every frame the value lies outside its bounds, not
  // only when it crosses one, so the value can linger outside (amplitude
  // works its way far below 40). Kept: it is what gives the course its shape.
  const double sizeRandom = NextRandom();
  s.amplitude = (sizeRandom * s.amplitudeDirection * s.amplitudeRate + 1) * s.amplitude;
  if (s.amplitude < AMPLITUDE_LOW || s.amplitude > AMPLITUDE_HIGH)
    s.amplitudeDirection = -s.amplitudeDirection;

  const double depthRandom = NextRandom();
  s.depth = depthRandom * s.depthRate * s.depthDirection + s.depth;
  if (s.depth < DEPTH_LOW || s.depth > DEPTH_HIGH) s.depthDirection = -s.depthDirection;

  const double turn = turnDegrees * s.piValue / 180;
  const double tilt = tiltDegrees * s.piValue / 180;
  const double cosTurn = std::cos(turn);
  const double cosTilt = std::cos(tilt);
  for (int i = 0; i < STAR_POINTS; ++i) {
    const double angle = (36 * i + spinDegrees) * s.piValue / 180;
    const double divisor = (i % 2 == 0) ? 1 : 1 + s.depth;
    s.pointX[i] =
        cosTurn * std::cos(angle) * s.amplitude * STAR_STRETCH_X / divisor + STAR_CENTRE_X;
    s.pointY[i] = STAR_CENTRE_Y - cosTilt * std::sin(angle) * s.amplitude / divisor;
  }
}

void DrawStar(const SplashState& s, int colour) {
  // Nine segments only, as the original drew it: the star stays open
  // between point 9 and point 0.
  for (int k = 0; k + 1 < STAR_POINTS; ++k) {
    for (int d = -2; d <= 2; ++d) {
      DrawLine(static_cast<float>(s.pointX[k] + d), static_cast<float>(s.pointY[k] + d),
               static_cast<float>(s.pointX[k + 1] + d), static_cast<float>(s.pointY[k + 1] + d),
               colour);
    }
  }
}

void SplashSequence() {
  Splash = InitialSplashState();
  SplashState& s = Splash;
  for (int turnDegrees = 0; turnDegrees <= 360; turnDegrees += 3) {
    for (int tiltDegrees = 0; tiltDegrees <= 360; tiltDegrees += 3) {
      for (int spinDegrees = 0; spinDegrees <= 72; spinDegrees += 3) {
        // The texts go first, so the erase pass below cuts black gaps into
        // the letters where the last star crossed them; the next frame's
        // rewrite closes them again. Kept as the original showed it.
        WriteTexts();
        DrawStar(s, ERASE_COLOUR);
        AdvanceSplashState(s, turnDegrees, tiltDegrees, spinDegrees);
        DrawStar(s, STAR_COLOUR);
        ++Counters.frames;
        if (KeyDuringWait(s.frameWait)) return;
      }
    }
  }
}

}  // namespace nus
