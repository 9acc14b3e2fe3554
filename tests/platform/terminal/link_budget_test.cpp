// The terminal host's write budget: a frame goes out only when the terminal
// has answered for the one before, however long the line takes, and a
// terminal that never answers is not waited for.
#include "platform/terminal/link_budget.h"

#include <gtest/gtest.h>

namespace nus {
namespace {

constexpr long long S = 1000000000LL;

TEST(LinkBudget, WaitsForTheAnswerOfTheFrameBefore) {
  LinkBudget budget;
  ASSERT_TRUE(budget.Asking());
  budget.Asked(0);  // before the first frame
  EXPECT_FALSE(budget.MayWrite(S / 100));
  budget.Answered();
  EXPECT_TRUE(budget.MayWrite(S / 100));
  budget.Asked(S);  // after a frame
  // A whole screen over a slow line takes many seconds: still waited for.
  EXPECT_FALSE(budget.MayWrite(S + 15 * S));
  budget.Answered();
  EXPECT_EQ(budget.Outstanding(), 0);
  EXPECT_TRUE(budget.MayWrite(S + 15 * S));
  // An answer that never comes is not waited for without end.
  budget.Asked(20 * S);
  EXPECT_FALSE(budget.MayWrite(20 * S + LinkBudget::LOST_ANSWER_NS - 1));
  EXPECT_TRUE(budget.MayWrite(20 * S + LinkBudget::LOST_ANSWER_NS));
  EXPECT_TRUE(budget.Asking());
}

TEST(LinkBudget, TerminalThatDoesNotAnswerIsPacedByFramesAlone) {
  LinkBudget budget;
  budget.Asked(0);
  EXPECT_FALSE(budget.MayWrite(LinkBudget::FIRST_ANSWER_NS - 1));
  EXPECT_TRUE(budget.MayWrite(LinkBudget::FIRST_ANSWER_NS));
  EXPECT_FALSE(budget.Asking());
  for (long long t = 3 * S; t < 4 * S; t += S / 60) EXPECT_TRUE(budget.MayWrite(t));
  // An answer after all: asked again from then on.
  budget.Answered();
  EXPECT_TRUE(budget.Asking());
  budget.Asked(5 * S);
  EXPECT_FALSE(budget.MayWrite(5 * S + S));
}

TEST(LinkBudget, NotAskingWhenAnswersCannotComeBack) {
  LinkBudget budget(false);
  EXPECT_FALSE(budget.Asking());
  budget.Asked(0);
  EXPECT_EQ(budget.Outstanding(), 0);
  EXPECT_TRUE(budget.MayWrite(1));
}

}  // namespace
}  // namespace nus
