#include "platform/sdl/sdl_desktops.h"

namespace nus {

// X first, as SDL itself tries them.
std::span<const Desktop> Desktops() {
  static constexpr Desktop DESKTOPS[] = {{"x11", "DISPLAY", "il display X"},
                                         {"wayland", "WAYLAND_DISPLAY", "il compositore Wayland"}};
  return DESKTOPS;
}

}  // namespace nus
