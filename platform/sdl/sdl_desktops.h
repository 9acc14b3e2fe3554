// The desktops the window host may open its window on: SDL's video drivers
// that show windows to a user, each with the variable of the environment
// that names its display. One list per system, so that the choice of driver
// in the host stays the same everywhere.
#pragma once
#include <span>

namespace nus {

struct Desktop {
  const char* driver;    // SDL's name for the video driver
  const char* variable;  // what names the display; null where the system has only its own
  const char* name;      // the desktop, in the program's words
};

// In the order they are tried.
std::span<const Desktop> Desktops();

}  // namespace nus
