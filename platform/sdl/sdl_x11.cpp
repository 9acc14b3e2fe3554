// Waiting for input on X without SDL_WaitEventTimeout. SDL wakes its waiting
// loop by sending the window a message over a second X connection, one with
// each key that comes during a wait, the key that ends the program among
// them. The X server may take that message after the window's destruction
// has come over the first connection; the message then fails with BadWindow
// and Xlib ends the process with status 1 while SDL closes the second
// connection. Waiting on the first connection's descriptor directly never
// sends such a message.
#include "platform/sdl/sdl_x11.h"

#include <SDL.h>

#if NUS_SDL_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace nus {

int XConnectionFd(SDL_Window* window) {
#if NUS_SDL_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
  return -1;
#endif
}

}  // namespace nus
