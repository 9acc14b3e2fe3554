// The command line of nusteligon. The original read none; with no argument
// the program still behaves exactly as it always has. Parsed with the C
// library's getopt_long, so long options may be shortened while unambiguous
// and take their value as "--scale 3" or "--scale=3".
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include "frontend/option_table.h"
#include "platform/shared/host_options.h"

namespace nus {

enum class OptionsOutcome {
  Run,      // start the program with the host options
  Help,     // print the help on standard output, status 0
  Version,  // print the version on standard output, status 0
  Usage,    // a malformed command line: problem and usage on standard error, status 2
};

struct ParsedOptions {
  OptionsOutcome outcome = OptionsOutcome::Run;
  HostOptions host;
  std::string problem;  // for Usage: what is wrong, in Italian
};

// argv[0] is the program's name and is not looked at.
ParsedOptions ParseOptions(int argc, char* const* argv);

// The width every line of --help keeps within: it reads whole in an
// 80-column terminal, with the last column to spare.
inline constexpr size_t HELP_WIDTH = 79;

// The full help as the given system's program gives it (see HelpSystem).
std::string HelpText(HelpSystem system);

// The full help (for --help), as this system's program gives it; the usage;
// the usage and a pointer to --help, for after a problem.
void PrintHelp(std::FILE* out);
void PrintUsage(std::FILE* out);
void PrintUsageAndPointer(std::FILE* out);

}  // namespace nus
