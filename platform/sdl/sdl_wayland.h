// The window host's own pixels on Wayland, kept apart so that Wayland's
// headers never meet the rest of the host. SDL 2.26's Wayland driver has no
// window framebuffer: its window surface is an OpenGL texture, which on a
// machine without a graphics card means a software renderer holding over a
// hundred megabytes. Here the picture goes to the compositor in shared
// memory instead, through a connection SDL keeps for everything else.
#pragma once
#include <memory>
#include <string>

#include "platform/shared/presenter.h"

struct SDL_Window;

namespace nus {

// Empty when the compositor that WAYLAND_DISPLAY names offers a seat (the
// keyboard), or when it cannot be asked (SDL's own start then says why);
// otherwise the reason the window cannot be used there, in the program's
// words. SDL 2.26 crashes on a compositor that offers no seat (Weston's
// headless back-end, say), so it is asked first, on a connection of its own.
// Nothing without libwayland.
std::string WaylandLacksASeat();

// SDL_CreateWindow with these arguments on Wayland, made so that SDL loads
// no OpenGL for it: SDL 2.26 makes every Wayland window an OpenGL one
// (Mesa's software renderer and LLVM, 70 megabytes, on a machine without a
// graphics card) unless it is a Vulkan one. The window is made a Vulkan one,
// SDL's Vulkan loader being a stand-in in this program that offers the two
// surface extensions SDL looks for and nothing else; nothing ever draws
// through Vulkan. Null on other drivers and where the host's own pixels are
// not used (see below): the caller then creates the window as usual.
SDL_Window* CreateWindowWithoutOpenGl(const char* title, int x, int y, int width, int height,
                                      unsigned flags);

// The window's pixels in shared memory on SDL's Wayland connection: null on
// other drivers, without libwayland, on a big-endian machine (where the
// compositor's reading of the pixel format is not agreed on) and on a
// compositor lacking what it needs; the host then draws through SDL's window
// surface.
struct WaylandPixels;
struct WaylandPixelsDeleter {
  void operator()(WaylandPixels* pixels) const;
};
using WaylandPixelsPtr = std::unique_ptr<WaylandPixels, WaylandPixelsDeleter>;
WaylandPixelsPtr OpenWaylandPixels(SDL_Window* window);

// The window's own surface committed: the window decoration library draws
// the title bar on surfaces of its own whose changes show only with the
// window's next commit, which SDL leaves to whoever draws the picture. For
// after a window event (a change of focus, size or state), not for every
// frame: SDL adds damage of the whole window to each such commit.
void CommitWaylandWindow(WaylandPixels& pixels);

// The presenter's frame, put on view in a buffer the compositor is not
// reading; false, with the frame left due, when both are still in its hands
// (the next pass of the host's loop tries again). The buffers follow the
// window's size, redrawn whole when it changes.
bool ShowOnWayland(WaylandPixels& pixels, SDL_Window* window, Presenter& presenter,
                   bool wholeNumbersOnly);

}  // namespace nus
