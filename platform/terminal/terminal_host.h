// The terminal host: the program in a plain terminal (over SSH too) when no
// window can be opened. Curses stays inside the .cpp files; this is the only
// entry point the host chooser sees.
#pragma once
#include <memory>

#include "console/host.h"

namespace nus {

// Takes the terminal on standard output over at EnterDisplay and gives it
// back as it was on every way out.
std::unique_ptr<Host> MakeTerminalHost();

}  // namespace nus
