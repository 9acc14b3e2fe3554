#include "platform/stdio/stdio_host.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/shared/ending_signals.h"
#include "platform/shared/redirected_input.h"

namespace nus {

namespace {

// The terminal on standard input, switched to take one key at a time for the
// report's wait: no line editing, no echo. Signals keep working (Ctrl+C ends
// the program as in any terminal program), and every signal that would end
// the process puts the terminal's mode back first. Plain statics: the signal
// handler must reach them.
termios SavedMode;
volatile sig_atomic_t InKeyMode = 0;
bool HandlersInstalled = false;

void PutModeBack() {
  if (!InKeyMode) return;
  // TCSAFLUSH: bytes left unread (the rest of a cursor key's sequence) go,
  // rather than reach the shell after the program.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedMode);
  InKeyMode = 0;
}

void OnEndingSignal(int signal) {
  PutModeBack();
  EndBySignal(signal);
}

void EnterKeyMode() {
  if (InKeyMode) return;
  if (tcgetattr(STDIN_FILENO, &SavedMode) != 0) return;
  termios keys = SavedMode;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  // The handlers first, so that no signal can find the mode changed and
  // nobody there to put it back. They stay: with the mode back they only
  // end the process as the signal would have.
  if (!HandlersInstalled) {
    CatchEndingSignals(OnEndingSignal);
    HandlersInstalled = true;
  }
  InKeyMode = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) PutModeBack();
}

}  // namespace

StdioHost::StdioHost(const HostOptions& options, std::string_view reason)
    : redirected_(StdinIsRedirected()), mute_(options.mute), reason_(reason) {}

StdioHost::~StdioHost() { PutModeBack(); }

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

void StdioHost::RestoreDisplay() { PutModeBack(); }

}  // namespace nus
