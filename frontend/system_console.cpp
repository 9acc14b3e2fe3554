#include "frontend/system_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/shared/stdio_host.h"

namespace nus {

// A POSIX program has its output where its parent put it.
void UseTheSystemConsole() {}

void OpenClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one, as those below it are open.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

std::unique_ptr<Host> MakeReportHost(const HostOptions& options, const std::string& reason) {
  return std::make_unique<StdioHost>(options, reason);
}

}  // namespace nus
