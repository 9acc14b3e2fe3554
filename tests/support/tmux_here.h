// Whether the tests that run a program in a tmux pane can run here: tmux
// must be installed, and the machine must give out pseudo-terminals for
// its panes, which a build sandbox without devpts does not. The reason,
// when they cannot, is what the test skips with.
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nus::test {

// Empty when tmux can run here; else why not.
inline std::string WhyNoTmux() {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) return "tmux is not installed";
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0)
    return std::string("no pseudo-terminal here for tmux's panes: ") + std::strerror(errno);
  std::string why;
  const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
  const int slave = name ? open(name, O_RDWR | O_NOCTTY) : -1;
  if (slave < 0)
    why = std::string("no pseudo-terminal here for tmux's panes: ") + std::strerror(errno);
  else
    close(slave);
  close(master);
  return why;
}

}  // namespace nus::test
