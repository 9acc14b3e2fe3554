#include "console/failure.h"

#include <cstdio>

#include "console/host.h"

namespace nus {

namespace {
constexpr char MODULE_NAME[] = "NUSTELIG";  // eight characters, as the report shows it
}

void RestoreAndExit(int status) {
  CurrentHost().RestoreDisplay();
  throw ProgramExit{status};
}

int FormatFatalReport(std::string_view message, FailurePlace place, char* out, int capacity) {
  return std::snprintf(
      out, static_cast<size_t>(capacity),
      "\n%.*s in module %-8s at address %04X:%04X\n\nHit any key to return to system",
      static_cast<int>(message.size()), message.data(), MODULE_NAME, place.segment, place.offset);
}

void FatalErrorReport(std::string_view message, FailurePlace place) {
  Host& host = CurrentHost();
  char report[160];
  int n = FormatFatalReport(message, place, report, sizeof report);
  if (n > static_cast<int>(sizeof report) - 1) n = sizeof report - 1;
  host.WriteReport(std::string_view(report, static_cast<size_t>(n)));
  // Keys typed before the report are not taken as the answer to it. From a
  // redirected file every byte is a key, so nothing is skipped there.
  KeyCode key;
  KeyRead read = KeyRead::None;
  if (!host.KeysRedirected()) {
    while ((read = host.ReadKey(key)) == KeyRead::Key) {
    }
  }
  while (read != KeyRead::EndOfInput && (read = host.ReadKey(key)) != KeyRead::Key) {
  }
  host.WriteReport("\n");
  RestoreAndExit(1);
}

}  // namespace nus
