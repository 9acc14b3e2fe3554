// The beep: the one sound the program makes, for a refused edit.
#pragma once

namespace nus {

// Rings the host's bell once and counts it.
void Beep();

}  // namespace nus
