// The time of day: single precision, the PC timer's ticks, midnight.
#include <gtest/gtest.h>

#include "console/clock.h"
#include "console/host.h"
#include "console/keys.h"
#include "replay/headless_host.h"
#include "support/run_script.h"

namespace nus {
namespace {

TEST(ClockSeconds, SinglePrecisionOfTheHundredths) {
  HeadlessHost host(test::ParsedScript("{clock 12:00:00.55}{wait 1}"));
  const HostAttachment attached(host);
  KeyCode k = PollKey();  // applies the clock and finds no key
  EXPECT_TRUE(k.Empty());
  // One tick has passed since 12:00:00.55: 0.0549 s later the PC shows .60.
  EXPECT_EQ(ClockSeconds(), 43200.6015625f);
  EXPECT_EQ(ClockSeconds(), ClockSeconds());
}

TEST(ClockSeconds, ExampleValue) {
  HeadlessHost host(test::ParsedScript("{clock 12:00:00.55}a"));
  const HostAttachment attached(host);
  EXPECT_EQ(PollKey(), CharKey('a'));
  EXPECT_EQ(ClockSeconds(), 43200.55078125f);
}

TEST(ClockSeconds, MidnightFallsBackToZero) {
  HeadlessHost host(test::ParsedScript("{clock 23:59:59.99}a{wait 2}"));
  const HostAttachment attached(host);
  EXPECT_EQ(PollKey(), CharKey('a'));  // no tick yet
  // 8639999 hundredths: the nearest single-precision number is just under 86400.
  EXPECT_EQ(ClockSeconds(), 86399.9921875f);
  // A tick (0.0549 s) later it is 00:00:00.04, the count started again from
  // zero; another tick on, 00:00:00.09 (the hundredths cut, not rounded).
  EXPECT_TRUE(PollKey().Empty());
  EXPECT_EQ(ClockSeconds(), 0.04f);
  EXPECT_TRUE(PollKey().Empty());
  EXPECT_EQ(ClockSeconds(), 0.09f);
}

TEST(PcTicks, TimeOfDayFollowsTheTimer) {
  // 18.2 ticks a second: tick 1 is 0.0549 s past midnight, shown as .05.
  EXPECT_EQ(TimeOfDayAtTick(1).hundredths, 5);
  EXPECT_EQ(TimeOfDayAtTick(2).hundredths, 10);
  TimeOfDay noon = TimeOfDayAtTick(TicksAtSeconds(43200.0));
  EXPECT_EQ(noon.hours, 11);
  EXPECT_EQ(noon.minutes, 59);
  EXPECT_EQ(TimeOfDayAtTick(TICKS_PER_DAY).hours, 0);
}

}  // namespace
}  // namespace nus
