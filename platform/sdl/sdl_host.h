// The desktop window host: the program's screen in a window of its own, keys
// from the window, the beep through the sound device. Only these two entry
// points are visible outside; SDL itself stays inside the .cpp files.
#pragma once
#include <memory>
#include <string>

#include "console/host.h"
#include "platform/shared/host_options.h"

namespace nus {

// True when a desktop session (X11 or Wayland) can take a window. Leaves the
// video subsystem started for MakeSdlHost when it answers true; otherwise
// whyNot says, in Italian, what was missing.
bool WindowCanOpen(std::string& whyNot);

// The host that gives the fatal report when no display can be had, reason
// saying why (the front end's, which knows where the user sees it).
using ReportHostMaker = std::unique_ptr<Host> (*)(const HostOptions& options,
                                                  const std::string& reason);

// The window host, honouring fullscreen, scale and mute. Call only after
// WindowCanOpen answered true. Should the window still not open, the fatal
// report comes from a host made by makeReport, with the reason.
std::unique_ptr<Host> MakeSdlHost(const HostOptions& options, ReportHostMaker makeReport);

}  // namespace nus
