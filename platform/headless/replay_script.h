// The replay script: keys, waits, clock settings and screen captures that
// drive the program on the headless host. The format is a public interface
// (see the README).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace nus {

struct ScriptEvent {
  enum class Kind { Key, Wait, Clock, Shot, Text } kind;
  KeyCode key;          // Key
  uint64_t count = 0;   // Wait: polls that find no key; Clock: hundredths since midnight
  std::string path;     // Shot, Text
};

struct ScriptError {
  int line = 0;
  int column = 0;
  std::string message;
};

// Parses a whole script. On failure returns false with the first error.
// Capture paths are checked for writability here, so a bad one stops the run
// before anything happens.
bool ParseScript(std::string_view text, std::vector<ScriptEvent>& events, ScriptError& error);

}  // namespace nus
