// The work screen's loop: refresh, one poll that never waits, the key's effect.
#pragma once

namespace nus {

// Runs passes until R asks for a work-screen restart (then returns); ESC and
// the end of redirected input end the program from inside.
void MainLoop();

}  // namespace nus
