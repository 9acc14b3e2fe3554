// The whole opening presentation, 366,025 frames on the headless host, against
// the floor of computing the same stars and drawing their polylines with a
// plain per-pixel loop (no clipping, no text, no clock, no host).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/program.h"
#include "console/random.h"
#include "console/run_counters.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"
#include "replay/replay_script.h"
#include "presentation/splash.h"

namespace nus {
namespace {

void BM_SplashCourse(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<ScriptEvent> events;
    ScriptError error;
    if (!ParseScript("{wait 366025}", events, error)) {
      state.SkipWithError("script");
      return;
    }
    ResetRandom();
    Counters = RunCounters{};
    HeadlessHost host(std::move(events));
    benchmark::DoNotOptimize(RunProgram(host));
    if (Counters.frames != static_cast<uint64_t>(SPLASH_FRAME_COUNT)) state.SkipWithError("frames");
  }
}
BENCHMARK(BM_SplashCourse)->Unit(benchmark::kMillisecond);

// One pixel per step along the major axis, 16.16 fixed point on the minor,
// each pixel tested against the screen.
void PlainLine(float fx1, float fy1, float fx2, float fy2, uint8_t colour) {
  const long x1 = std::lrint(fx1), y1 = std::lrint(fy1), x2 = std::lrint(fx2), y2 = std::lrint(fy2);
  const long dx = x2 - x1, dy = y2 - y1;
  const long n = std::max(std::labs(dx), std::labs(dy));
  if (n == 0) {
    if (x1 >= 0 && x1 < SCREEN_WIDTH && y1 >= 0 && y1 < SCREEN_HEIGHT)
      Surface.pixels[y1][x1] = colour;
    return;
  }
  const int64_t sx = dx * 65536 / n, sy = dy * 65536 / n;
  int64_t x = x1 * 65536 + 32768, y = y1 * 65536 + 32768;
  for (long k = 0; k <= n; ++k, x += sx, y += sy) {
    const int64_t px = x >> 16, py = y >> 16;
    if (px >= 0 && px < SCREEN_WIDTH && py >= 0 && py < SCREEN_HEIGHT)
      Surface.pixels[py][px] = colour;
  }
}

void PlainStar(const SplashState& s, uint8_t colour) {
  for (int k = 0; k + 1 < STAR_POINTS; ++k)
    for (int d = -2; d <= 2; ++d)
      PlainLine(static_cast<float>(s.pointX[k] + d), static_cast<float>(s.pointY[k] + d),
                static_cast<float>(s.pointX[k + 1] + d), static_cast<float>(s.pointY[k + 1] + d),
                colour);
}

void BM_Floor_PlainPolylines(benchmark::State& state) {
  for (auto _ : state) {
    ResetRandom();
    SplashState s = InitialSplashState();
    for (int turn = 0; turn <= 360; turn += 3)
      for (int tilt = 0; tilt <= 360; tilt += 3)
        for (int spin = 0; spin <= 72; spin += 3) {
          PlainStar(s, ERASE_COLOUR);
          AdvanceSplashState(s, turn, tilt, spin);
          PlainStar(s, STAR_COLOUR);
        }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Floor_PlainPolylines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nus
