// Waiting for input on X without SDL_WaitEventTimeout. SDL wakes its waiting
// loop by sending the window a message over a second X connection, one with
// each key that comes during a wait, the key that ends the program among
// them. The X server may take that message after the window's destruction
// has come over the first connection; the message then fails with BadWindow
// and Xlib ends the process with status 1 while SDL closes the second
// connection. Waiting on the first connection's descriptor directly never
// sends such a message.
//
// The wait on the descriptor can give way to SDL_WaitEventTimeout in the
// first SDL release whose X11 wake-up survives a window already destroyed
// (an error handler around its XSendEvent, or no wake-up message at all).
// None does yet: SDL 2.26 (Debian 12's, the one built against) and the
// X11 driver of SDL 3 both send it unguarded from
// X11_SendWakeupEvent; check that function when moving to a newer SDL.
#include "platform/sdl/sdl_x11.h"

#include <SDL.h>

#include <cstring>

#if NUS_SDL_X11
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include "platform/shared/text/user_text.h"
#endif

namespace nus {

#if NUS_SDL_X11
namespace {

Display* XDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

// The window named by a WINDOW property of another, or None.
Window WindowProperty(Display* display, Window of, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  Window found = None;
  if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return found;
}

// The one line for a display that went away under the window, then the end
// (Xlib would go on to end the process in its own words).
[[noreturn]] void EndForTheDisplay(Display* display, const std::string& cause) {
  const std::string name = nus::EscapedText(display ? XDisplayString(display) : "", 60);
  std::fprintf(stderr, "nusteligon: la connessione al display X DISPLAY=%s si è interrotta: %s\n",
               name.c_str(), cause.c_str());
  _exit(1);
}

// Xlib ends the process when this returns; nothing else may run meanwhile
// (the audio thread goes on), so the program ends here at once.
int BrokenXConnection(Display* display) {
  const int error = errno;
  // Xlib leaves errno at EAGAIN when the server simply went away.
  EndForTheDisplay(display, error == 0 || error == EPIPE || error == ECONNRESET || error == EAGAIN
                                ? "il server X ha chiuso la connessione (è terminato?)"
                                : nus::ItalianErrorText(error));
}

// A request the server refused. The requests that may fail in the normal
// course (SDL's probes, WindowManagerRunning) set a handler of their own
// around them; any other failure ends the program, as Xlib's own handler
// would, but in the program's words: mostly the window destroyed under it by
// another program, after which no drawing on it can work. A destroyed window
// fails as BadWindow on window requests and as BadDrawable on the drawing
// ones (the shared-memory image put among them), whichever comes first; the
// program draws on no other drawable that could go away under it.
int RefusedXRequest(Display* display, XErrorEvent* error) {
  EndForTheDisplay(display,
                   error->error_code == BadWindow || error->error_code == BadDrawable
                       ? std::string("la finestra non c'è più (l'ha chiusa un altro programma?)")
                       : "il server X ha rifiutato una richiesta (errore " +
                             std::to_string(error->error_code) + ", richiesta " +
                             std::to_string(error->request_code) + ")");
}

}  // namespace
#endif

bool CurrentScreenSize(SDL_Window* window, int& width, int& height) {
#if NUS_SDL_X11
  Display* display = XDisplayOf(window);
  if (!display) return false;
  Window root = None;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &w, &h, &border, &depth))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
#else
  (void)window;
  (void)width;
  (void)height;
  return false;
#endif
}

bool AskForDrawableVisual(SDL_Window* window, std::string& why) {
#if NUS_SDL_X11
  Display* display = XDisplayOf(window);
  if (!display) return false;
  const int screen = DefaultScreen(display);
  const Visual* standard = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  XVisualInfo wanted{};
  wanted.screen = screen;
  wanted.c_class = TrueColor;
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &wanted, &count);
  // SDL's pixel formats: 8 bits a colour best, then fewer; none for 10.
  constexpr int PREFERRED[] = {24, 32, 16, 15, 8};
  VisualID chosen = 0;
  for (int d : PREFERRED) {
    for (int i = 0; i < count && !chosen; ++i)
      if (found[i].depth == d && found[i].visual != standard) chosen = found[i].visualid;
    if (chosen) break;
  }
  if (found) XFree(found);
  why = "lo schermo X ha " + std::to_string(depth) +
        " bit di colore, in cui SDL non sa disegnare (servono 15, 16, 24 o 32 bit a colori veri)";
  if (!chosen) return false;
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(chosen));
  SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id);
  return true;
#else
  (void)window;
  (void)why;
  return false;
#endif
}

bool NamesAnotherXScreen(const char* display) {
  // Xlib's syntax is [host]:display[.screen]; the host part may hold dots
  // and colons of its own (a path, an IPv6 address), the number never.
  const char* colon = display ? std::strrchr(display, ':') : nullptr;
  const char* dot = colon ? std::strchr(colon, '.') : nullptr;
  return dot && dot[1 + std::strspn(dot + 1, "0")] != '\0';
}

void KeepToTheNamedXScreen() {
#if NUS_SDL_X11
  // The first screen needs nothing, and no connection is made to find out.
  if (!NamesAnotherXScreen(std::getenv("DISPLAY"))) return;
  // Xlib's own reading of the name decides. A display that does not open is
  // SDL's to report, in its own words.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  const bool another = ScreenCount(display) > 1 && DefaultScreen(display) != 0;
  XCloseDisplay(display);
  // What is lost without XRandR's list is the monitors' refresh rate (the
  // frames are then paced at 60 a second) and, on a screen of several
  // monitors, the monitors themselves: the screen is one display. A user's
  // own SDL_VIDEO_X11_XRANDR in the environment still has the last word.
  if (another) SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
#endif
}

void ReportBrokenXConnection() {
#if NUS_SDL_X11
  XSetIOErrorHandler(BrokenXConnection);
  XSetErrorHandler(RefusedXRequest);
#endif
}

int XConnectionFd(SDL_Window* window) {
#if NUS_SDL_X11
  Display* display = XDisplayOf(window);
  return display ? ConnectionNumber(display) : -1;
#else
  (void)window;
  return -1;
#endif
}

void WaitForXInput(int fd, int milliseconds) {
#if NUS_SDL_X11
  pollfd p{fd, POLLIN, 0};
  poll(&p, 1, milliseconds);
#else
  (void)fd;
  (void)milliseconds;
#endif
}

bool WindowManagerRunning(SDL_Window* window) {
#if NUS_SDL_X11
  Display* display = XDisplayOf(window);
  if (!display) return true;
  // A window manager of today says so as the desktop standards ask: the root
  // names a window of its own, which names itself the same way (a stale
  // name left by one that has ended fails the second test).
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window own = WindowProperty(display, DefaultRootWindow(display), check);
  if (own == None) return false;
  // The named window may be gone: errors of this one request must not end
  // the program through Xlib's default handler.
  XSync(display, False);
  auto* former = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const bool alive = WindowProperty(display, own, check) == own;
  XSync(display, False);
  XSetErrorHandler(former);
  return alive;
#else
  (void)window;
  return true;
#endif
}

}  // namespace nus
