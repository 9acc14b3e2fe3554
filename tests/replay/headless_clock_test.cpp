// The headless host's virtual clock: started at midnight, it must show what
// a PC shows after the same number of timer ticks, however many there are.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "console/clock.h"
#include "replay/headless_host.h"

namespace nus {
namespace {

struct TickCase {
  const char* name;
  int64_t ticks;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name << ": " << c.ticks << " ticks"; }

class HeadlessClock : public ::testing::TestWithParam<TickCase> {};

TEST_P(HeadlessClock, ShowsWhatThePcShowsAfterAsManyTicks) {
  const int64_t ticks = GetParam().ticks;
  HeadlessHost host(std::vector<ScriptEvent>{
      {ScriptEvent::Kind::Clock, {}, 0, {}},
      {ScriptEvent::Kind::Wait, {}, static_cast<uint64_t>(ticks), {}},
      {ScriptEvent::Kind::Key, CharKey('x'), 0, {}},
  });
  KeyCode key;
  for (int64_t i = 0; i < ticks; ++i) ASSERT_EQ(host.ReadKey(key), KeyRead::None);
  ASSERT_EQ(host.ReadKey(key), KeyRead::Key);
  const TimeOfDay got = host.Now(), want = TimeOfDayAtTick(ticks);
  EXPECT_EQ(got.hours, want.hours);
  EXPECT_EQ(got.minutes, want.minutes);
  EXPECT_EQ(got.seconds, want.seconds);
  EXPECT_EQ(got.hundredths, want.hundredths);
}

INSTANTIATE_TEST_SUITE_P(Ticks, HeadlessClock,
                         ::testing::Values(TickCase{"midnight", 0}, TickCase{"one_tick", 1},
                                           TickCase{"one_second", 19}, TickCase{"one_hour", 65543},
                                           // A whole count of timer periods, and just either side.
                                           TickCase{"period_less_one", PIT_HZ - 1},
                                           TickCase{"one_period", PIT_HZ},
                                           TickCase{"period_and_one", PIT_HZ + 1},
                                           TickCase{"last_tick_of_the_day", TICKS_PER_DAY - 1}),
                         [](const ::testing::TestParamInfo<TickCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace nus
