// How much the terminal host may write before the terminal has taken it.
// Over a slow link (a serial console, SSH on a weak line) what is written
// waits in buffers along the way, and a program that writes faster than the
// link carries falls further behind with every frame: the screen of a key
// typed now comes out after everything queued before it. No buffer along the
// way can be asked how full it is, but the terminal at the far end can be
// asked a question (device status, "ESC [ 5 n") that it answers ("ESC [ 0 n")
// only once it has read everything written before: so a frame goes out only
// once the terminal has answered for the one before, and what is queued is
// never more than one frame. A terminal that does not answer the first
// question in time is paced by the frame rate alone. Plain logic, no
// terminal calls: the host asks and tells it.
#pragma once

namespace nus {

class LinkBudget {
 public:
  // A terminal that answers at all answers its first question well inside
  // this; after that, an answer still missing this long is taken for lost.
  static constexpr long long FIRST_ANSWER_NS = 2000000000LL;
  static constexpr long long LOST_ANSWER_NS = 20000000000LL;

  // Whether the terminal is to be asked at all: not when its answers would
  // not come back to the program (keys from elsewhere).
  explicit LinkBudget(bool asking = true)
      : answering_(asking ? Answering::Unknown : Answering::No) {}

  // Whether a frame may be written now.
  bool MayWrite(long long nowNs);
  // Whether the frame just written is to be followed by the question. The
  // first question goes out before the first frame, so the first answer
  // comes back at once from a terminal that answers.
  bool Asking() const { return answering_ != Answering::No; }
  // The question went out.
  void Asked(long long nowNs);
  // The terminal's answer came back.
  void Answered();
  // Questions still unanswered.
  int Outstanding() const { return outstanding_; }

 private:
  enum class Answering { Unknown, Yes, No };
  Answering answering_;
  int outstanding_ = 0;
  long long askedNs_ = 0;
};

}  // namespace nus
