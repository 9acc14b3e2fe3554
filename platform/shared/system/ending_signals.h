// The signals that end the process by default, for the hosts that change a
// terminal's modes and must put them back on any way out. One list, one way
// of catching them and one way of ending as the signal would have.
#pragma once

namespace nus {

// Installs the handler for one signal, with the given sigaction flags,
// unless the parent set it to be ignored (nohup): then it stays ignored.
// Every other signal is blocked while the handler runs.
void CatchSignal(int signal, void (*handler)(int), int flags);

// Installs the handler for every signal whose default action ends the
// process (SIGKILL and SIGSTOP aside, which cannot be caught; the real-time
// signals included), as CatchSignal does.
void CatchEndingSignals(void (*handler)(int));

// For a handler, once it has put the terminal back: ends the process by the
// same signal with its default action, so the parent sees what ended it.
// Async-signal-safe.
void EndBySignal(int signal);

// For a SIGTSTP handler, or a host that has handed the terminal back: stops
// the process as SIGTSTP's default action does and returns once it has been
// continued (at once where the kernel ignores the stop: a process group that
// no shell could resume). Async-signal-safe.
void StopAsTheDefault();

}  // namespace nus
