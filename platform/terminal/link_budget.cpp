#include "platform/terminal/link_budget.h"

namespace nus {

bool LinkBudget::MayWrite(long long nowNs) {
  if (answering_ == Answering::No || outstanding_ == 0) return true;
  const long long waited = nowNs - askedNs_;
  if (answering_ == Answering::Unknown) {
    if (waited < FIRST_ANSWER_NS) return false;
    // No answer to the first question: a terminal that does not answer.
    answering_ = Answering::No;
    outstanding_ = 0;
    return true;
  }
  if (waited < LOST_ANSWER_NS) return false;
  // Lost on the way (or a link slower than any it is meant for): the next
  // frame goes, and with it a new question.
  outstanding_ = 0;
  return true;
}

void LinkBudget::Asked(long long nowNs) {
  if (answering_ == Answering::No) return;
  ++outstanding_;
  askedNs_ = nowNs;
}

void LinkBudget::Answered() {
  // A late answer from a terminal taken for one that does not answer shows
  // that it does after all.
  answering_ = Answering::Yes;
  if (outstanding_ > 0) --outstanding_;
}

}  // namespace nus
