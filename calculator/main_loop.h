// The work screen's loop: refresh, one poll that never waits, the key's effect.
#pragma once
#include "console/keys.h"

namespace nus {

// What a key asks of the program: another pass, a work-screen restart (R)
// or the end (ESC).
enum class KeyOutcome { Continue, Restart, End };

// Runs passes until a key asks for a restart or the end, and returns which.
// The end of redirected input ends the program from the poll.
KeyOutcome MainLoop();

// One pass: the refresh, one poll and, if a key came, its effect.
KeyOutcome MainLoopPass();

// The effect of one key that is not empty.
KeyOutcome DispatchKey(const KeyCode& key);

// An arrow key: moves the active field, wrapping at the form's edges.
void MoveFieldCursor(const KeyCode& arrow);

}  // namespace nus
