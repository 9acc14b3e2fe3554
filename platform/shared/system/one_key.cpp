#include "platform/shared/system/one_key.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/shared/system/ending_signals.h"

namespace nus {

namespace {

// Plain statics: the signal handlers must reach them.
termios SavedMode{};
termios KeyMode{};
volatile sig_atomic_t ModeOn = 0;
bool HandlersInstalled = false;

bool InForeground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground < 0 || foreground == getpgrp();
}

void OnEndingSignal(int sig) {
  LeaveOneKeyMode();
  EndBySignal(sig);
}

void OnStop(int) { StopInOneKeyMode(); }

void OnContinue(int) { RetakeOneKeyMode(); }

}  // namespace

bool EnterOneKeyMode() {
  if (ModeOn) return true;
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &SavedMode) != 0) return false;
  KeyMode = SavedMode;
  KeyMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  KeyMode.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP));
  // A read after poll has seen a byte takes exactly that byte.
  KeyMode.c_cc[VMIN] = 1;
  KeyMode.c_cc[VTIME] = 0;
  ModeOn = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &KeyMode) != 0) {
    ModeOn = 0;
    return false;
  }
  return true;
}

bool OneKeyModeOn() { return ModeOn != 0; }

void LeaveOneKeyMode() {
  if (!ModeOn) return;
  const int savedErrno = errno;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedMode);
  ModeOn = 0;
  errno = savedErrno;
}

void StopInOneKeyMode() {
  const int savedErrno = errno;
  const bool handBack = ModeOn && InForeground();
  if (handBack) tcsetattr(STDIN_FILENO, TCSADRAIN, &SavedMode);
  StopAsTheDefault();
  RetakeOneKeyMode();
  errno = savedErrno;
}

void RetakeOneKeyMode() {
  const int savedErrno = errno;
  // A program continued in the background (bg) leaves the terminal to the
  // shell; reading brings it to the foreground, and SIGCONT here again.
  if (ModeOn && InForeground()) tcsetattr(STDIN_FILENO, TCSANOW, &KeyMode);
  errno = savedErrno;
}

void CatchOneKeySignals() {
  if (HandlersInstalled) return;
  HandlersInstalled = true;
  CatchEndingSignals(OnEndingSignal);
  CatchSignal(SIGTSTP, OnStop, SA_RESTART);
  CatchSignal(SIGCONT, OnContinue, SA_RESTART);
}

KeyRead ReadOneKey(KeyCode& key, int milliseconds) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&p, 1, milliseconds);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return KeyRead::None;
  unsigned char byte;
  const ssize_t n = read(STDIN_FILENO, &byte, 1);
  if (n == 1) {
    key = CharKey(byte);
    return KeyRead::Key;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return KeyRead::None;
  // Nothing read from a terminal in one-key mode (Ctrl+D is a key here) or a
  // failed read: it hung up, or standard input is no keyboard at all.
  return KeyRead::EndOfInput;
}

bool KeysFromOutputTerminal() {
  struct stat in {
  }, out{};
  return fstat(STDIN_FILENO, &in) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
         S_ISCHR(in.st_mode) && S_ISCHR(out.st_mode) && in.st_rdev == out.st_rdev;
}

bool ShowOnKeyTerminal(std::string_view text) {
  if (!isatty(STDIN_FILENO) || KeysFromOutputTerminal()) return true;
  const char* name = ttyname(STDIN_FILENO);
  if (name == nullptr) return false;
  const int fd = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool shown = true;
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      shown = false;
      break;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  close(fd);
  return shown;
}

}  // namespace nus
