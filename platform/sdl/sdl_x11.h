// The few things the window host does with X directly, kept apart so that
// Xlib's macros never meet the rest of the host.
#pragma once
#include <string>

struct SDL_Window;

namespace nus {

// The descriptor of the window's X connection, to wait on for input; -1 on
// other drivers or when built without Xlib.
int XConnectionFd(SDL_Window* window);

// Waits at most the given milliseconds for input on that connection.
void WaitForXInput(int fd, int milliseconds);

// False only on X with no window manager running (a kiosk started by xinit
// with the program alone): nobody then acts on a request for full screen,
// and the host has to cover the screen itself. True on other drivers (a
// Wayland compositor always manages its windows) and without Xlib.
bool WindowManagerRunning(SDL_Window* window);

// The size of the X screen the window is on, as the server has it now (after
// a change of mode with xrandr, say); false on other drivers and without
// Xlib. One round trip to the server.
bool CurrentScreenSize(SDL_Window* window, int& width, int& height);

// For a display whose default visual SDL cannot draw into (10-bit colour,
// depth 30; 256 colours from a palette, depth 8): asks SDL, for the windows
// it creates from now on, for a TrueColor visual of the screen it can draw
// into, 24-bit first. False when there is none, on other drivers and
// without Xlib. On X, `why` is given the display's colours in words for the
// user, for the report should SDL fail on that visual too.
bool AskForDrawableVisual(SDL_Window* window, std::string& why);

// SDL lists the monitors of every X screen, those of the first screen first
// (unless the screen DISPLAY names has a primary monitor), and opens a window
// on the display its position falls in; every screen starts at 0, 0, so the
// window would open on the first screen whatever DISPLAY names. When DISPLAY
// names another screen (":0.1"), SDL is asked, before its video starts, for
// its plain Xlib list instead, which has that screen alone: the window then
// opens there, sized by that screen, and goes full screen on it. Nothing
// when DISPLAY names the first screen, on other drivers and without Xlib.
void KeepToTheNamedXScreen();

// Whether an X display name (DISPLAY's value) names a screen other than the
// first: ":0.1" and "host:1.2" do, ":0", ":0.0" and null do not.
bool NamesAnotherXScreen(const char* display);

// From now on, an X connection that breaks (the server ended or was killed)
// or a request the server refuses (the window destroyed by another program)
// ends the program with status 1 and one line in its own words naming the
// display and the cause, instead of Xlib's English ones. It takes the place
// of SDL's own error handler, which only puts back display modes this host
// never changes. Nothing without Xlib.
void ReportBrokenXConnection();

}  // namespace nus
