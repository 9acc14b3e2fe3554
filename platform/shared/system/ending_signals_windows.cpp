// Windows: the C library's few signals (Ctrl+C and Ctrl+Break in the
// console, SIGTERM, the crashes, abort) are caught with signal(); there is no
// job control, so nothing ever stops the process.
#include <signal.h>

#include "platform/shared/system/ending_signals.h"

namespace nus {

namespace {

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGBREAK, SIGTERM, SIGSEGV, SIGFPE, SIGILL, SIGABRT};

}  // namespace

void CatchSignal(int sig, void (*handler)(int), int) {
  if (signal(sig, handler) == SIG_IGN) signal(sig, SIG_IGN);
}

void CatchEndingSignals(void (*handler)(int)) {
  for (int sig : ENDING_SIGNALS) CatchSignal(sig, handler, 0);
}

void EndBySignal(int sig) {
  signal(sig, SIG_DFL);
  raise(sig);
}

// No job control on Windows.
void StopAsTheDefault() {}

}  // namespace nus
