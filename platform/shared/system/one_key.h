// The report's "Hit any key" on a terminal: one key taken from the terminal
// on standard input without Enter and without echo. One set of modes, one
// rule for what a failed read means, and the terminal's own mode put back on
// every way out and while the program is stopped, for every host that shows
// the report.
#pragma once
#include <string_view>

#include "console/host.h"

namespace nus {

// Saves the mode of the terminal on standard input and switches it to take
// one key at a time: no line editing, no echo, no flow control, Enter as a
// key like any other; the signal keys keep their meaning (Ctrl+C ends the
// program, Ctrl+Z stops it). False when standard input is no terminal or its
// mode cannot be changed. The caller installs its signal handlers first
// (CatchOneKeySignals, or its own that call the functions below), so that no
// signal finds the mode changed and nobody there to put it back.
bool EnterOneKeyMode();
bool OneKeyModeOn();

// These three may be called from a signal handler: they are
// async-signal-safe and leave errno as they found it.

// Puts the saved mode back, dropping bytes left unread (the rest of a cursor
// key's sequence) so that the shell does not receive them. Does nothing
// outside one-key mode.
void LeaveOneKeyMode();

// For a SIGTSTP handler: the saved mode back while stopped, the process
// stopped as the signal's default would, and one-key mode again on return.
// Outside one-key mode it only stops.
void StopInOneKeyMode();

// For a SIGCONT handler: one-key mode set again if it is on and the program
// is in the foreground (after a stop that could not be caught, the shell has
// put its own mode back).
void RetakeOneKeyMode();

// Handlers for a host that has none of its own: every ending signal puts the
// mode back and ends the process as the signal would have; SIGTSTP and
// SIGCONT do what StopInOneKeyMode and RetakeOneKeyMode say. Installed once.
void CatchOneKeySignals();

// Waits at most `milliseconds` for a key on standard input. Key: one byte;
// None: no byte yet, or a signal came; EndOfInput: the terminal hung up, or
// reading it failed otherwise (no key can come any more).
KeyRead ReadOneKey(KeyCode& key, int milliseconds);

// Whether standard input and standard output are one and the same terminal:
// the keys come from the terminal the program shows itself on.
bool KeysFromOutputTerminal();

// Writes the text on the terminal the keys come from, unless standard output
// already goes there (a report sent to a file must still be seen by the
// person who has to press the key). True when the text is on that terminal
// or when there is no such terminal; false when it could not be shown, so
// that the caller does not wait for a key nobody was asked for.
bool ShowOnKeyTerminal(std::string_view text);

}  // namespace nus
