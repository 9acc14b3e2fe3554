// Standard error sent nowhere for a while and brought back: the sound
// libraries SDL tries in turn complain there when the machine has no sound
// card, and their lines are not the program's to show. One file per system.
#pragma once

namespace nus {

// Sends standard error nowhere; returns what brings it back (a saved
// descriptor), or -1 when it could not be done and nothing changed.
int SendErrorNowhere();
// Brings back standard error as it was before SendErrorNowhere.
void BringErrorBack(int saved);

}  // namespace nus
