// The one thing the window host does with X directly, kept apart so that
// Xlib's macros never meet the rest of the host.
#pragma once

struct SDL_Window;

namespace nus {

// The descriptor of the window's X connection, to wait on for input; -1 on
// other drivers or when built without Xlib.
int XConnectionFd(SDL_Window* window);

}  // namespace nus
