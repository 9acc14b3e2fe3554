// nusteligon-replay SCRIPT: runs the whole program on the headless host with
// the keys, waits and captures of a script, then prints its counters.
// Exit status: the program's own (0, or 1 after the fatal report); 2 when
// the tool itself could not do its work: a bad option, a script it cannot
// read or parse, a capture or its own output that could not be written.
#include <fcntl.h>
#include <getopt.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/program.h"
#include "console/run_counters.h"
#include "replay/capture_file.h"
#include "replay/headless_host.h"

#ifndef NUS_VERSION
#error "NUS_VERSION must name the project's version"
#endif

namespace {

constexpr int TOOL_FAILURE = 2;

const char USAGE[] =
    "usage: nusteligon-replay [-h | --help] [-V | --version] [--] SCRIPT\n"
    "       (SCRIPT a file, or - for standard input)\n";

const char HELP[] =
    "Runs NUSTELIGON on a headless host with a virtual clock, driven by the\n"
    "keys, waits, clock settings and captures of SCRIPT, then prints\n"
    "frames=F passes=P beeps=B.\n"
    "\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "  --             end of the options: the next word is SCRIPT, even if it\n"
    "                 starts with -\n"
    "\n"
    "Exit status: the program's own (0 at the end of the script or on ESC, 1\n"
    "after its fatal report); 2 for a bad option, a script that cannot be\n"
    "read or is malformed (the message names line and column), a capture that\n"
    "cannot be written, or output that cannot be written.\n";

// Everything this tool prints on standard output is checked here, so a
// failed write is noticed however it happens (fflush reports a delayed
// failure; ferror one that an earlier write already met).
int StdoutErrno = 0;
bool StdoutFailed() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return false;
  StdoutErrno = errno;
  return true;
}

int OutputFailure() {
  std::fprintf(stderr, "nusteligon-replay: cannot write to standard output%s%s\n",
               StdoutErrno ? ": " : "", StdoutErrno ? std::strerror(StdoutErrno) : "");
  return TOOL_FAILURE;
}

// A bad command line: what is wrong (the user's words escaped), then the usage.
int UsageFailure(const std::string& problem) {
  std::fprintf(stderr, "nusteligon-replay: %s\n%s", problem.c_str(), USAGE);
  return TOOL_FAILURE;
}

int Print(const char* text) {
  std::fputs(text, stdout);
  return StdoutFailed() ? OutputFailure() : 0;
}

}  // namespace

int main(int argc, char** argv) {
  static const option LONG_OPTIONS[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  // getopt_long's own messages would show the user's bytes raw: the tool
  // words its own. "+": the first word that is not an option is SCRIPT.
  opterr = 0;
  for (;;) {
    // The word being read (see optind's use in getopt_long).
    const char* current = argv[optind > 0 ? optind : 1];
    const std::string word = current ? current : "";
    const int opt = getopt_long(argc, argv, "+:hV", LONG_OPTIONS, nullptr);
    if (opt == -1) break;
    switch (opt) {
      case 'h':
        return Print((std::string(USAGE) + "\n" + HELP + "A script may hold at most " +
                      std::to_string(nus::MAX_SCRIPT_BYTES) + " bytes (" +
                      std::to_string(nus::MAX_SCRIPT_BYTES >> 20) + " MiB).\n")
                         .c_str());
      case 'V':
        return Print("nusteligon-replay " NUS_VERSION "\n");
      default: {
        const bool longOption = word.rfind("--", 0) == 0;
        if (!longOption) {
          const char letter = static_cast<char>(optopt);
          return UsageFailure("unknown option '-" + nus::EscapedText({&letter, 1}) + "'");
        }
        if (optopt != 0)
          return UsageFailure("option " + nus::QuotedText(word.substr(0, word.find('='))) +
                              " takes no value");
        return UsageFailure("unknown option " + nus::QuotedText(word));
      }
    }
  }
  if (argc - optind < 1) return UsageFailure("no SCRIPT given");
  if (argc - optind > 1)
    return UsageFailure("one SCRIPT only; unexpected argument " +
                        nus::QuotedText(argv[optind + 1]));
  const std::string name = argv[optind];
  const bool fromStdin = name == "-";
  const std::string shownName = fromStdin ? "<stdin>" : nus::EscapedText(name);

  const int fd = fromStdin ? 0 : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "nusteligon-replay: cannot read script '%s': %s\n", shownName.c_str(),
                 std::strerror(errno));
    return TOOL_FAILURE;
  }
  nus::ScriptText text;
  std::string readError;
  const bool read = nus::ReadScript(fd, text, readError);
  if (!fromStdin) close(fd);
  if (!read) {
    std::fprintf(stderr, "nusteligon-replay: %s: %s\n", shownName.c_str(), readError.c_str());
    return TOOL_FAILURE;
  }

  nus::ReplayScript script;
  nus::ScriptError error;
  const bool parsed = nus::ParseScript(text.View(), script, error);
  text = nus::ScriptText{};  // the parsed form is all the run needs
  if (!parsed) {
    std::fprintf(stderr, "%s:%llu:%llu: %s\n", shownName.c_str(),
                 static_cast<unsigned long long>(error.line),
                 static_cast<unsigned long long>(error.column), error.message.c_str());
    return TOOL_FAILURE;
  }

  // From here captures are written: one cut short by a signal leaves no
  // temporary file behind. A capture past the user's file size limit
  // (ulimit -f) is a capture that cannot be written, said as such with
  // status 2, not an end by SIGXFSZ without a word.
#ifdef SIGXFSZ
  signal(SIGXFSZ, SIG_IGN);
#endif
  nus::RemoveUnfinishedCaptureOnEndingSignals();
  nus::HeadlessHost host(std::move(script));
  const int status = nus::RunProgram(host);
  if (!host.CaptureError().empty()) {
    std::fprintf(stderr, "nusteligon-replay: %s\n", host.CaptureError().c_str());
    return TOOL_FAILURE;
  }
  std::printf("frames=%llu passes=%llu beeps=%llu\n",
              static_cast<unsigned long long>(nus::Counters.frames),
              static_cast<unsigned long long>(nus::Counters.passes),
              static_cast<unsigned long long>(nus::Counters.beeps));
  if (StdoutFailed()) return OutputFailure();
  return status;
}
