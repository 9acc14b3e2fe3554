// How the program ends: on ESC, at the end of redirected input, and after a
// failure of the console layer, which is reported the way the original
// runtime did. Ending unwinds to RunProgram, which returns the exit status.
#pragma once
#include <cstdint>
#include <string_view>

namespace nus {

struct ProgramExit {
  int status;
};

// Where a failure happened, shown in the report as SSSS:OOOO.
struct FailurePlace {
  uint16_t segment;
  uint16_t offset;
};

inline constexpr std::string_view ILLEGAL_FUNCTION_CALL = "Illegal function call";

// Puts the display back and ends the program with the given status.
[[noreturn]] void RestoreAndExit(int status);

// Writes the report, waits for a key and ends the program. Exits with status
// 1: a failure must not look like a normal end.
[[noreturn]] void FatalErrorReport(std::string_view message, FailurePlace place);

// The report's text, as written to the user.
int FormatFatalReport(std::string_view message, FailurePlace place, char* out, int capacity);

}  // namespace nus
