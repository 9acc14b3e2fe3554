// Type-ahead and the end of redirected input.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "support/run_script.h"

namespace nus {
namespace {

TEST(KeyQueue, OldestFirstAndNewestLostWhenFull) {
  KeyQueue q;
  for (int i = 0; i < 17; ++i) EXPECT_EQ(q.Push(CharKey(static_cast<uint8_t>('a' + i))), i < 15);
  EXPECT_EQ(q.lost, 2u);  // each one beeped for by the host
  KeyCode k;
  for (int i = 0; i < 15; ++i) {
    ASSERT_TRUE(q.Pop(k));
    EXPECT_EQ(k, CharKey(static_cast<uint8_t>('a' + i)));
  }
  EXPECT_FALSE(q.Pop(k));
}

TEST(EndOfRedirectedKeys, EndOfInputEndsWithStatusZero) {
  test::ScriptRun run = test::RunScript("x{wait 3}");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, "");
}

}  // namespace
}  // namespace nus
