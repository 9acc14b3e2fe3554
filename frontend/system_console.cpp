#include "frontend/system_console.h"

#include "platform/shared/stdio_host.h"

namespace nus {

// A POSIX program has its output where its parent put it.
void UseTheSystemConsole() {}

std::unique_ptr<Host> MakeReportHost(const HostOptions& options, const std::string& reason) {
  return std::make_unique<StdioHost>(options, reason);
}

}  // namespace nus
