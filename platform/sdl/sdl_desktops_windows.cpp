// Windows has one desktop, its own, named by nothing in the environment.
#include "platform/sdl/sdl_desktops.h"

namespace nus {

std::span<const Desktop> Desktops() {
  static constexpr Desktop DESKTOPS[] = {{"windows", nullptr, "il desktop di Windows"}};
  return DESKTOPS;
}

}  // namespace nus
