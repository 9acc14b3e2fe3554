#include "platform/common/stdio_host.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/common/redirected_input.h"

namespace nus {

namespace {

// The terminal on standard input, switched to take one key at a time for the
// report's wait: no line editing, no echo. Signals keep working (Ctrl+C ends
// the program as in any terminal program), and every signal that would end
// the process puts the terminal's mode back first. Plain statics: the signal
// handler must reach them.
termios SavedMode;
volatile sig_atomic_t InKeyMode = 0;

constexpr int ENDING_SIGNALS[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM, SIGUSR1,
                                  SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSEGV, SIGBUS,
                                  SIGFPE,  SIGILL,  SIGABRT, SIGTRAP,   SIGSYS};
struct sigaction FormerActions[sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]];

void PutModeBack() {
  if (!InKeyMode) return;
  // TCSAFLUSH: bytes left unread (the rest of a cursor key's sequence) go,
  // rather than reach the shell after the program.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedMode);
  InKeyMode = 0;
}

void OnEndingSignal(int signal) {
  PutModeBack();
  // Ended by the same signal, so the caller sees what ended the program.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void LeaveKeyMode();

void EnterKeyMode() {
  if (InKeyMode) return;
  if (tcgetattr(STDIN_FILENO, &SavedMode) != 0) return;
  termios keys = SavedMode;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  // The handlers first, so that no signal can find the mode changed and
  // nobody there to put it back.
  for (size_t i = 0; i < sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]; ++i) {
    sigaction(ENDING_SIGNALS[i], nullptr, &FormerActions[i]);
    // A signal the parent chose to ignore stays ignored.
    if (FormerActions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(ENDING_SIGNALS[i], &action, nullptr);
  }
  InKeyMode = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) LeaveKeyMode();
}

void LeaveKeyMode() {
  if (!InKeyMode) return;
  PutModeBack();
  for (size_t i = 0; i < sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]; ++i)
    if (FormerActions[i].sa_handler != SIG_IGN)
      sigaction(ENDING_SIGNALS[i], &FormerActions[i], nullptr);
}

}  // namespace

StdioHost::StdioHost(const HostOptions& options, std::string_view reason)
    : redirected_(StdinIsRedirected()), mute_(options.mute), reason_(reason) {}

StdioHost::~StdioHost() { LeaveKeyMode(); }

bool StdioHost::EnterDisplay() {
  if (!reason_.empty()) {
    std::fprintf(stderr, "nusteligon: %s\n", reason_.c_str());
    std::fflush(stderr);
  }
  return false;
}

KeyRead StdioHost::ReadKey(KeyCode& key) {
  if (redirected_) return ReadRedirectedKey(key);
  // Neither a key file nor a terminal (/dev/null, a closed descriptor, some
  // other device): no key can ever come.
  if (isatty(STDIN_FILENO) == 0) return KeyRead::EndOfInput;
  EnterKeyMode();
  // Wait a little when no key is there, so the report's key wait does not spin.
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, 50) <= 0) return KeyRead::None;
  unsigned char byte;
  const ssize_t n = read(STDIN_FILENO, &byte, 1);
  if (n == 1) {
    key = CharKey(byte);
    return KeyRead::Key;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return KeyRead::None;
  return KeyRead::EndOfInput;  // the terminal hung up
}

TimeOfDay StdioHost::Now() { return RealTimeOfDay(); }

void StdioHost::Bell() {
  if (mute_) return;
  std::fputc('\a', stdout);
  std::fflush(stdout);
}

void StdioHost::WriteReport(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void StdioHost::RestoreDisplay() { LeaveKeyMode(); }

}  // namespace nus
