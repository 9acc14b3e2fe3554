// Keys from a redirected standard input: one byte per poll, the end of the
// file (or an unreadable descriptor) ending the program. Shared by the hosts.
#pragma once
#include "console/host.h"

namespace nus {

bool StdinIsRedirected();
// Blocks for the next byte; EndOfInput at end of file or on a read error.
KeyRead ReadRedirectedKey(KeyCode& key);
// Seconds since local midnight from the real clock, as PC ticks.
TimeOfDay RealTimeOfDay();

}  // namespace nus
