// Chooses the host the program runs on. With no choice on the command line:
// a desktop window when one can be opened, else the terminal when standard
// output is one (also when the window, once its display has answered, still
// does not open: the window's reason is said after the terminal's end). A host that cannot start, whether asked for or the last one
// left, gives way to the stdio host, which ends the program with its fatal
// report and one line on standard error saying what was missing; a host
// asked for by name never falls back to another.
#pragma once
#include <memory>

#include "console/host.h"
#include "platform/shared/host_options.h"

namespace nus {

std::unique_ptr<Host> SelectHost(const HostOptions& options);

}  // namespace nus
