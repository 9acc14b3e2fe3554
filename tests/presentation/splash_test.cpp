// The opening presentation: its exact course of sizes and depths, the star's
// pixels, its texts, how a key ends it and what follows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/graphics.h"
#include "console/host.h"
#include "console/random.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"
#include "presentation/splash.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::RunScript;

// Counters of frame n (from 1), in the order the presentation runs them.
void CountersOfFrame(long n, int& turn, int& tilt, int& spin) {
  const long i = n - 1;
  spin = static_cast<int>(i % 25) * 3;
  tilt = static_cast<int>(i / 25 % 121) * 3;
  turn = static_cast<int>(i / (25 * 121)) * 3;
}

void AdvanceToFrame(SplashState& s, long& done, long frame) {
  int turn, tilt, spin;
  while (done < frame) {
    CountersOfFrame(++done, turn, tilt, spin);
    AdvanceSplashState(s, turn, tilt, spin);
  }
}

std::vector<std::pair<int, int>> PixelsOf(int colour) {
  std::vector<std::pair<int, int>> p;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (Surface.pixels[y][x] == colour) p.emplace_back(x, y);
  return p;
}

TEST(SplashStateTest, FirstFrame) {
  ResetRandom();
  SplashState s = InitialSplashState();
  AdvanceSplashState(s, 0, 0, 0);
  EXPECT_NEAR(s.amplitude, 176.19004, 1e-5);
  EXPECT_NEAR(s.depth, 0.99466576, 1e-8);
  const int expected[STAR_POINTS][2] = {{602, 240}, {434, 188}, {407, 72},  {276, 156}, {92, 136},
                                        {179, 240}, {92, 344},  {276, 324}, {407, 408}, {434, 292}};
  for (int i = 0; i < STAR_POINTS; ++i) {
    EXPECT_EQ(std::nearbyint(static_cast<float>(s.pointX[i])), expected[i][0]) << i;
    EXPECT_EQ(std::nearbyint(static_cast<float>(s.pointY[i])), expected[i][1]) << i;
  }
  // 3.1415 for pi puts point 5 just above the centre row.
  EXPECT_LT(s.pointY[5], 240);
  EXPECT_GT(s.pointY[5], 239.98);
}

TEST(SplashStateTest, CourseOfSizeAndDepth) {
  struct Row {
    long frame;
    double amplitude, depth;
  };
  const Row table[] = {{1, 176.19004, 0.99466576},
                       {2, 173.12688, 0.99177014},
                       {100, 42.143961, 0.52358456},
                       {1000, 44.404833, 2.2019495},
                       {10000, 4.6988626, 0.030268996}};
  ResetRandom();
  SplashState s = InitialSplashState();
  long done = 0;
  long firstAmplitudeLow = 0, firstDepthLow = 0, firstDepthHigh = 0, lastAmplitudeInside = 0;
  const Row* next = table;
  while (done < 10000) {
    AdvanceToFrame(s, done, done + 1);
    if (!firstAmplitudeLow && s.amplitude < 40) firstAmplitudeLow = done;
    if (!firstDepthLow && s.depth < -0.9) firstDepthLow = done;
    if (!firstDepthHigh && s.depth > 3) firstDepthHigh = done;
    if (s.amplitude >= 40) lastAmplitudeInside = done;
    if (next != std::end(table) && next->frame == done) {
      EXPECT_NEAR(s.amplitude / next->amplitude, 1, 1e-7) << done;
      EXPECT_NEAR(s.depth / next->depth, 1, 1e-6) << done;
      ++next;
    }
  }
  EXPECT_EQ(firstAmplitudeLow, 104);
  EXPECT_EQ(firstDepthLow, 396);
  EXPECT_EQ(firstDepthHigh, 1154);
  EXPECT_EQ(lastAmplitudeInside, 4031);
}

TEST(SplashTest, FirstFrameOnScreen) {
  // The script ends at the first frame's wait, leaving frame 1 on view.
  const test::ScriptRun run = RunScript("");
  EXPECT_EQ(run.frames, 1u);
  const auto star = PixelsOf(STAR_COLOUR);
  EXPECT_EQ(star.size(), 5089u);
  const auto rightmost = *std::max_element(star.begin(), star.end());
  EXPECT_EQ(rightmost, std::make_pair(604, 242));
  EXPECT_EQ(std::count_if(star.begin(), star.end(), [](auto p) { return p.first == 604; }), 1);
  int top = SCREEN_HEIGHT, bottom = -1;
  for (auto [x, y] : star) top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_EQ(top, 70);
  EXPECT_EQ(bottom, 410);
  EXPECT_EQ(Screen.foreground, 12);

  EXPECT_EQ(test::RowText(22), test::Padded(std::string(35, ' ') + "presenta"));
  EXPECT_EQ(test::RowColours(22),
            test::Padded(std::string(35, '.') + "bbbbbbbb", 80).replace(43, 37, 37, '.'));
  EXPECT_EQ(test::RowText(24), test::Padded(std::string(26, ' ') + "NUSTELIGON IN LIRE ED EURO"));
  // The star crosses the start of the address and drops those cells; the
  // rest stands in columns 31 to 48.
  const std::string address = std::string(30, ' ') + "nusteligon.example";
  const std::string row20 = test::RowText(20);
  const std::string colours20 = test::RowColours(20);
  int shown = 0;
  for (int c = 0; c < 80; ++c) {
    if (colours20[c] == '.') continue;
    ++shown;
    EXPECT_EQ(row20[c], address[c]) << c;
    EXPECT_EQ(colours20[c], 'b') << c;
  }
  EXPECT_GE(shown, 12);
}

TEST(SplashTest, EachFrameErasesThePreviousStar) {
  for (long frame : {2L, 1000L}) {
    RunScript("{wait " + std::to_string(frame - 1) + "}");
    const auto shown = PixelsOf(STAR_COLOUR);
    ClearScreen();
    DrawStar(Splash, STAR_COLOUR);
    EXPECT_EQ(shown, PixelsOf(STAR_COLOUR)) << frame;
  }
}

TEST(SplashTest, KeyEndsItAndIsUsedUp) {
  struct Case {
    const char* script;
    uint64_t frames;
  };
  // One work-screen pass follows: its poll finds the script used up. Had the
  // key been left for the work screen, it would take a second pass.
  for (const Case& c :
       {Case{"5", 1}, Case{"{F1}", 1}, Case{"{UP}", 1}, Case{"{ESC}", 1}, Case{"{wait 6}7", 7}}) {
    const test::ScriptRun run = RunScript(c.script);
    EXPECT_EQ(run.status, 0) << c.script;
    EXPECT_EQ(run.frames, c.frames) << c.script;
    EXPECT_EQ(run.passes, 1u) << c.script;
  }
}

TEST(SplashTest, FrameWaitOverMidnightEndsAtTheNextTick) {
  // Frame 3's wait starts at 23:59:59.95 and sees the clock fall to 0.00;
  // it ends there instead of waiting for a key, and frames 4 and 5 follow.
  const test::ScriptRun run = RunScript("{wait 1}{clock 23:59:59.90}{wait 3}");
  EXPECT_EQ(run.frames, 5u);
  EXPECT_EQ(run.passes, 0u);
}

TEST(SplashTest, WholeCourseThenTheWorkScreen) {
  const test::ScriptRun run = RunScript("{wait 366025}");
  EXPECT_EQ(run.frames, static_cast<uint64_t>(SPLASH_FRAME_COUNT));
  EXPECT_EQ(run.passes, 1u);
  EXPECT_LT(Splash.amplitude, 1e-3);
  // The work screen cleared the star and drew its banner.
  EXPECT_EQ(Surface.pixels[15][165], 9);
  EXPECT_TRUE(PixelsOf(STAR_COLOUR).empty());
}

}  // namespace
}  // namespace nus
