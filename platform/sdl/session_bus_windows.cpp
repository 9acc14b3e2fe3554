// Windows has no desktop session bus for SDL to wait on: there is nothing
// to look at, and nothing to turn away from.
#include "platform/sdl/session_bus.h"

namespace nus {

SessionBus LookAtSessionBus(int) { return SessionBus::Absent; }

void TurnAwayFromSessionBus() {}

}  // namespace nus
