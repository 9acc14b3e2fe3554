// The terminal host: the program in a plain terminal (over SSH too) when no
// window can be opened. Curses stays inside the .cpp files; this is the only
// entry point the host chooser sees.
#pragma once
#include <memory>

#include "console/host.h"
#include "platform/shared/host_options.h"

namespace nus {

// Takes the terminal on standard output over at EnterDisplay and gives it
// back as it was on every way out. Of the options it honours mute; the
// others are the window's.
std::unique_ptr<Host> MakeTerminalHost(const HostOptions& options);

}  // namespace nus
