// What the program does with the console of the system it runs on: where
// its help, its messages and its fatal report are seen.
#pragma once
#include <memory>
#include <string>

#include "console/host.h"
#include "platform/shared/host_options.h"

namespace nus {

// Called first in main: makes standard output and standard error reach the
// user (a program started from a Windows desktop has none until it takes
// its parent's console) and makes Italian text read right there.
void UseTheSystemConsole();

// Called before a host is chosen: standard input, output or error left
// closed by the parent (some launchers do) is opened on the null device, so
// that the first socket or file the program opens cannot take its number:
// the window's display connection would be read as a key file, or written
// into by a message.
void OpenClosedStandardStreams();

// The host that ends the program with its fatal report when no display can
// be had, reason saying why: the stdio host, or, for a program started
// where nobody sees its output (a double click on Windows), one that shows
// the report in a message box.
std::unique_ptr<Host> MakeReportHost(const HostOptions& options, const std::string& reason);

}  // namespace nus
