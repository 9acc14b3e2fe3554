// nusteligon-replay SCRIPT: runs the whole program on the headless host with
// the keys, waits and captures of a script, then prints its counters.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/program.h"
#include "platform/headless/headless_host.h"

// Status 2 stands for a wrong call, an unreadable or malformed script, or a failed capture;
// otherwise the status is RunProgram's own.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nusteligon-replay SCRIPT   (SCRIPT a file, or - for standard input)\n");
    return 2;
  }
  const std::string name = argv[1];
  std::string text;
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "nusteligon-replay: cannot read script '%s'\n", name.c_str());
      return 2;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  }
  std::vector<nus::ScriptEvent> events;
  nus::ScriptError error;
  // The whole script is parsed before the host exists, so an error on its last line still means
  // that nothing has run. The message gives name, line and column.
  if (!nus::ParseScript(text, events, error)) {
    std::fprintf(stderr, "%s:%d:%d: %s\n", name == "-" ? "<stdin>" : name.c_str(), error.line,
                 error.column, error.message.c_str());
    return 2;
  }
  nus::HeadlessHost host(std::move(events));
  int status = nus::RunProgram(host);
  // The host keeps a capture's failure during the run and it is shown here, after it. It replaces
  // RunProgram's status and leaves the counters line out.
  if (!host.CaptureError().empty()) {
    std::fprintf(stderr, "nusteligon-replay: %s\n", host.CaptureError().c_str());
    return 2;
  }
  std::printf("frames=%llu passes=%llu beeps=%llu\n",
              static_cast<unsigned long long>(nus::gRunCounters.frames),
              static_cast<unsigned long long>(nus::gRunCounters.passes),
              static_cast<unsigned long long>(nus::gRunCounters.beeps));
  return status;
}
