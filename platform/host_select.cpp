/*
 * Picks the host at run time among those built in: a window if one can open, else a terminal on
 * standard output, else StdioHost.
 */
#include "platform/host_select.h"

#include <unistd.h>

#include "platform/common/stdio_host.h"
#if NUS_HAVE_SDL
#include "platform/sdl/sdl_host.h"
#endif
#if NUS_HAVE_TERMINAL
#include "platform/terminal/terminal_host.h"
#endif

namespace nus {

std::unique_ptr<Host> SelectHost() {
#if NUS_HAVE_SDL
  if (WindowCanOpen()) return MakeSdlHost();
#endif
#if NUS_HAVE_TERMINAL
  if (isatty(STDOUT_FILENO)) return MakeTerminalHost(HostOptions{});
#endif
  return std::make_unique<StdioHost>();
}

}  // namespace nus
