// On Windows SDL's sound drivers are the system's own and write nothing to
// standard error, which a program started from Explorer does not even have:
// there is nothing to quieten.
#include "platform/sdl/quiet_error.h"

namespace nus {

int SendErrorNowhere() { return -1; }

void BringErrorBack(int) {}

}  // namespace nus
