// nusteligon: the till assistant on the best host this machine offers, or on
// the one the command line names.
#include <cstdio>

#include "app/program.h"
#include "frontend/host_select.h"
#include "frontend/options.h"

int main(int argc, char** argv) {
  const nus::ParsedOptions parsed = nus::ParseOptions(argc, argv);
  switch (parsed.outcome) {
    case nus::OptionsOutcome::Help:
      nus::PrintHelp(stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case nus::OptionsOutcome::Version:
      std::printf("nusteligon %s\n", NUS_VERSION);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case nus::OptionsOutcome::Usage:
      std::fprintf(stderr, "nusteligon: %s\n", parsed.problem.c_str());
      nus::PrintUsage(stderr);
      return 2;
    case nus::OptionsOutcome::Run:
      break;
  }
  auto host = nus::SelectHost(parsed.host);
  return nus::RunProgram(*host);
}
