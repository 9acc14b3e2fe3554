// nusteligon: the till assistant on the best host this machine offers, or on
// the one the command line names.
#include <cerrno>
#include <cstdio>

#include "app/program.h"
#include "frontend/host_select.h"
#include "frontend/options.h"
#include "frontend/system_console.h"
#include "platform/shared/text/user_text.h"

namespace {

// The help and the version are the program's only output there: a write
// that failed (a full disk, a closed pipe) is said, with its cause.
int StdoutWritten() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int error = errno;
  std::fprintf(stderr, "nusteligon: impossibile scrivere sull'uscita standard%s%s\n",
               error ? ": " : "", error ? nus::ItalianErrorText(error).c_str() : "");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  nus::UseTheSystemConsole();
  const nus::ParsedOptions parsed = nus::ParseOptions(argc, argv);
  switch (parsed.outcome) {
    case nus::OptionsOutcome::Help:
      nus::PrintHelp(stdout);
      return StdoutWritten();
    case nus::OptionsOutcome::Version:
      std::printf("nusteligon %s\n", NUS_VERSION);
      return StdoutWritten();
    case nus::OptionsOutcome::Usage:
      std::fprintf(stderr, "nusteligon: %s\n", parsed.problem.c_str());
      nus::PrintUsageAndPointer(stderr);
      return 2;
    case nus::OptionsOutcome::Run:
      break;
  }
  nus::OpenClosedStandardStreams();
  auto host = nus::SelectHost(parsed.host);
  return nus::RunProgram(*host);
}
