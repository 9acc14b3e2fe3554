#include "platform/common/stdio_host.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "platform/common/redirected_input.h"

namespace nus {

KeyRead StdioHost::ReadKey(KeyCode& key) {
  if (StdinIsRedirected()) return ReadRedirectedKey(key);
  // A terminal in its normal mode: a key is there once a line is typed. Wait
  // a little when none is, so the report's key wait does not spin.
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, 50) <= 0) return KeyRead::None;
  return ReadRedirectedKey(key);
}
TimeOfDay StdioHost::Now() { return RealTimeOfDay(); }
bool StdioHost::KeysRedirected() { return StdinIsRedirected(); }

void StdioHost::Bell() {
  std::fputc('\a', stdout);
  std::fflush(stdout);
}

void StdioHost::WriteReport(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace nus
