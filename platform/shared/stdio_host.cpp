#include "platform/shared/stdio_host.h"

#include <unistd.h>

#include <cstdio>

#include "platform/shared/system/one_key.h"
#include "platform/shared/system/redirected_input.h"

namespace nus {

namespace {
// Wait a little when no key is there, so the report's key wait does not spin.
constexpr int KEY_WAIT_MS = 50;
}  // namespace

StdioHost::StdioHost(const HostOptions& options, std::string_view reason)
    : redirected_(StdinIsRedirected()), mute_(options.mute), reason_(reason) {}

StdioHost::~StdioHost() { LeaveOneKeyMode(); }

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
  // other device): no key can ever come. Nor is a key awaited that nobody
  // was asked for, the report having gone where the keyboard's user cannot
  // see it.
  if (isatty(STDIN_FILENO) == 0 || !promptShown_) return KeyRead::EndOfInput;
  if (!OneKeyModeOn()) {
    CatchOneKeySignals();
    EnterOneKeyMode();
  }
  return ReadOneKey(key, KEY_WAIT_MS);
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
  // Standard output sent to a file or a pipe: the prompt goes to the
  // keyboard's terminal too.
  if (!redirected_ && !ShowOnKeyTerminal(text)) promptShown_ = false;
}

void StdioHost::RestoreDisplay() { LeaveOneKeyMode(); }

}  // namespace nus
