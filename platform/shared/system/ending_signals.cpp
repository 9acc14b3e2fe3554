/*
 * Installs handlers that run with the other signals blocked, and lets such a handler end or stop
 * the process by the default action once its own work is done.
 */
#include "platform/shared/system/ending_signals.h"

#include <signal.h>

namespace nus {

namespace {

constexpr int ENDING_SIGNALS[] = {
    SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT,
    SIGUSR1,   SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGSYS,  SIGTRAP, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

}  // namespace

void CatchSignal(int sig, void (*handler)(int), int flags) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigfillset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

void CatchEndingSignals(void (*handler)(int)) {
  for (int sig : ENDING_SIGNALS) CatchSignal(sig, handler, 0);
  // SIGRTMIN and SIGRTMAX may be known only at run time, so they cannot stand in the constexpr
  // list.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) CatchSignal(sig, handler, 0);
}

void EndBySignal(int sig) {
  signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  // Inside its own handler the signal is blocked, and without this raise would only leave it
  // pending.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
}

void StopAsTheDefault() {
  struct sigaction standard {
  }, ours{};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(SIGTSTP);
  // Reached once raise returns; the default action had to stay in place until then for the stop to
  // happen.
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace nus
