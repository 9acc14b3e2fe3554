// The hosts' way of catching the signals that end a process.
#include "platform/shared/system/ending_signals.h"

#include <signal.h>

#include <gtest/gtest.h>

namespace nus {
namespace {

void Ignore(int) {}

// A signal the parent ignores stays ignored (nohup: the hang-up of the
// session must not end the program).
TEST(EndingSignals, OneTheParentIgnoresStaysIgnored) {
  struct sigaction saved {};
  ASSERT_EQ(sigaction(SIGHUP, nullptr, &saved), 0);
  signal(SIGHUP, SIG_IGN);
  CatchEndingSignals(Ignore);
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGHUP, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, Ignore);
  sigaction(SIGHUP, &saved, nullptr);
  signal(SIGTERM, SIG_DFL);
}

}  // namespace
}  // namespace nus
