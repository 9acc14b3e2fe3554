// The program's single thread of control: display set-up, the presentation,
// the restartable work screen and the end.
#pragma once
#include "calculator/main_loop.h"
#include "console/host.h"

namespace nus {

// Runs the whole program on the host and returns its exit status (0 on ESC
// and at the end of redirected input, 1 after a fatal report).
int RunProgram(Host& host);

// One work-screen start and its main loop; returns what ended the loop: R
// (Restart) or ESC (End).
KeyOutcome StartWorkScreen();

// ESC: the display is put back and the program ends with status 0.
[[noreturn]] void EndProgram();

}  // namespace nus
