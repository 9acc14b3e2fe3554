// Keys from a redirected standard input: one byte per poll, the end of the
// file (or an unreadable descriptor) ending the program. Shared by the hosts.
#pragma once
#include "console/host.h"

namespace nus {

// True only when standard input is a file the user redirected keys from: a
// regular file, a pipe or a socket. A terminal, /dev/null or another
// character device, or a closed descriptor is not: a program started from a
// desktop menu or a service manager gets /dev/null and must take its keys
// from its window or terminal.
bool StdinIsRedirected();
// Blocks for the next byte; EndOfInput at end of file or on a read error.
KeyRead ReadRedirectedKey(KeyCode& key);
// Waits at most the given milliseconds for standard input: true when a byte,
// its end or an error is there to read, false when the time ran out or a
// signal came first.
bool WaitForRedirectedInput(int milliseconds);

// The next byte of the redirected input for a host that keeps a screen up
// meanwhile: every poll takes a byte of the file, and while none has come yet
// (a pipe) service() runs once a frame, the wait between runs lasting what
// millisecondsToNextFrame() says after each.
template <class Service, class MillisecondsToNextFrame>
KeyRead ReadRedirectedKeyAtFrameRate(KeyCode& key, Service&& service,
                                     MillisecondsToNextFrame&& millisecondsToNextFrame) {
  for (;;) {
    service();
    if (WaitForRedirectedInput(millisecondsToNextFrame())) return ReadRedirectedKey(key);
  }
}
// Seconds since local midnight from the real clock, as PC ticks.
TimeOfDay RealTimeOfDay();

}  // namespace nus
