// The desktop's session bus, looked at before SDL starts. SDL connects to it
// while it starts its video (for input methods and the screen saver), and the
// bus library waits for the bus's answer with no time limit: a bus that has
// stopped answering (its daemon stopped or wedged) would hold the program
// before its window forever, saying nothing. The window needs nothing from
// the bus, so a bus that does not answer in time is put out of SDL's reach.
#pragma once

namespace nus {

enum class SessionBus { Answers, Absent, Silent };

// Whether the bus named by DBUS_SESSION_BUS_ADDRESS (or, with none named,
// the one in XDG_RUNTIME_DIR) answers a greeting within `limitMs`. Absent:
// none is named or none can be reached at once (SDL then gives up at once
// as well); a transport other than a local socket counts as answering.
SessionBus LookAtSessionBus(int limitMs);

// Points the bus address at nothing, so that SDL's connection fails at once.
void TurnAwayFromSessionBus();

}  // namespace nus
