// The work screen's loop: refresh, one poll that never waits, the key's effect.
#pragma once
#include "console/keyboard.h"

namespace nus {

enum class KeyOutcome { Continue, Restart };

// Runs passes until R asks for a work-screen restart (then returns); ESC and
// the end of redirected input end the program from inside.
void MainLoop();

// One pass: the refresh, one poll and, if a key came, its effect. Returns
// Restart when the key was R.
KeyOutcome MainLoopPass();

// The effect of one key that is not empty.
KeyOutcome DispatchKey(const KeyCode& key);

// An arrow key: moves the active field, wrapping at the form's edges.
void MoveFieldCursor(const KeyCode& arrow);

}  // namespace nus
