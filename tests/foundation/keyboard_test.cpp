// Random sequence, clock, type-ahead and the end of redirected input.
#include <gtest/gtest.h>

#include "console/clock.h"
#include "console/host.h"
#include "console/keys.h"
#include "console/random.h"
#include "platform/headless/headless_host.h"
#include "support/run_script.h"

namespace nus {
namespace {

TEST(NextRandom, FirstEightValuesFromProcessStart) {
  // The sequence is state shared by the whole process, so it has to be reset before the first
  // value is drawn.
  ResetRandom();
  const float expected[8] = {0.7055475f, 0.5334240f, 0.5795186f, 0.2895625f,
                             0.3019480f, 0.7747401f, 0.0140176f, 0.7607236f};
  const uint32_t states[8] = {11837123, 8949370,  9722709, 4858052,
                              5065847,  12997982, 235177,  12762824};
  const int colours[8] = {9, 9, 9, 8, 8, 10, 7, 10};
  for (int i = 0; i < 8; ++i) {
    float r = NextRandom();
    // The state is compared exactly and the float only closely. The value is the state divided by
    // 2^24: 11837123 / 16777216 is about 0.7055475.
    EXPECT_EQ(RandomState(), states[i]);
    EXPECT_NEAR(r, expected[i], 5e-8);
    // The cast truncates, so values from 0 up to but not including 1 give colours 7 to 10: 0.7055
    // * 4 + 7 = 9.82 gives 9.
    EXPECT_EQ(static_cast<int>(r * 4 + 7), colours[i]);
  }
}

TEST(ClockSeconds, SinglePrecisionOfTheHundredths) {
  HeadlessHost host(test::ParsedScript("{clock 12:00:00.55}{wait 1}"));
  // The host must be attached before PollKey and ClockSeconds, which are console calls, and it
  // stays attached until the end of the test.
  const HostAttachment attached(host);
  KeyCode k = PollKey();  // applies the clock and finds no key
  EXPECT_TRUE(k.Empty());
  // One tick has passed since 12:00:00.55: 0.0549 s later the PC shows .60.
  EXPECT_EQ(ClockSeconds(), 43200.6015625f);
  // Reading the clock does not move it on; two readings with no poll between them are equal.
  EXPECT_EQ(ClockSeconds(), ClockSeconds());
}

TEST(ClockSeconds, ExampleValue) {
  HeadlessHost host(test::ParsedScript("{clock 12:00:00.55}a"));
  const HostAttachment attached(host);
  EXPECT_EQ(PollKey(), CharKey('a'));
  // No tick has passed, so this is .55 as a float holds it. Near 43200 floats are 1/256 apart, and
  // 141/256 = 0.55078125 is the closest.
  EXPECT_EQ(ClockSeconds(), 43200.55078125f);
}

TEST(ClockSeconds, MidnightFallsBackToZero) {
  HeadlessHost host(test::ParsedScript("{clock 23:59:59.99}{wait 1}"));
  const HostAttachment attached(host);
  // This poll applies the clock and the one tick, which carries the time past midnight, so the
  // seconds drop instead of growing past 86400.
  EXPECT_TRUE(PollKey().Empty());
  const float before = 86399.99f;
  EXPECT_LT(ClockSeconds(), before);
}

TEST(PcTicks, TimeOfDayFollowsTheTimer) {
  // 18.2 ticks a second: tick 1 is 0.0549 s past midnight, shown as .05.
  EXPECT_EQ(TimeOfDayAtTick(1).hundredths, 5);
  // Hundredths are cut, not rounded: tick 2 is at 0.1099 s and shows .10.
  EXPECT_EQ(TimeOfDayAtTick(2).hundredths, 10);
  // Ticks are whole, and the one found for 43200 s falls just short of noon, so the time still
  // reads 11:59.
  TimeOfDay noon = TimeOfDayAtTick(TicksAtSeconds(43200.0));
  EXPECT_EQ(noon.hours, 11);
  EXPECT_EQ(noon.minutes, 59);
  // A full day of ticks wraps to hour 0, not 24.
  EXPECT_EQ(TimeOfDayAtTick(TICKS_PER_DAY).hours, 0);
}

TEST(KeyQueue, OldestFirstAndNewestLostWhenFull) {
  KeyQueue q;
  // Only the sixteenth push, i = 15, may fail, and it must leave the fifteen keys already waiting
  // untouched.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(q.Push(CharKey(static_cast<uint8_t>('a' + i))), i < 15);
  KeyCode k;
  for (int i = 0; i < 15; ++i) {
    ASSERT_TRUE(q.Pop(k));
    EXPECT_EQ(k, CharKey(static_cast<uint8_t>('a' + i)));
  }
  EXPECT_FALSE(q.Pop(k));
}

TEST(RedirectedInput, EndOfInputEndsWithStatusZero) {
  test::ScriptRun run = test::RunScript("x{wait 3}");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, "");
}

}  // namespace
}  // namespace nus
