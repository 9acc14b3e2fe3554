// The replay script: keys, waits, clock settings and screen captures that
// drive the program on the headless host. The format is a public interface
// (see the README). Scripts come from anyone, so parsing is strict and its
// cost bounded: a limit on the script's size, a few bytes per key once
// parsed, and messages that never pass the script's raw bytes on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "platform/shared/text/user_text.h"

namespace nus {

// The largest script the tool takes: 128 MiB. Far above any real replay, and
// with the parsed form at one to two bytes a key it keeps a run well under
// half a gigabyte.
inline constexpr size_t MAX_SCRIPT_BYTES = size_t{128} << 20;
// The largest {wait n}: a million million polls, some eighteen centuries of
// virtual clock ticks; large enough for any run, small enough that the waits
// of the largest script cannot overflow the tick count.
inline constexpr uint64_t MAX_WAIT_POLLS = 1000000000000ull;

// One step of a script, in the form tests and tools build scripts in.
struct ScriptEvent {
  enum class Kind { Key, Wait, Clock, Shot, Text, Raw } kind;
  KeyCode key;         // Key
  uint64_t count = 0;  // Wait: polls that find no key; Clock: hundredths since midnight
  std::string path;    // Shot, Text, Raw
};

// The same step as read back from a parsed script; the path points into it.
struct ScriptStep {
  ScriptEvent::Kind kind = ScriptEvent::Kind::Key;
  KeyCode key;
  uint64_t count = 0;
  std::string_view path;
};

// A parsed script in compact form: one byte for a key with a character code
// of 1 to 127, two for a scan-code key, a few more for a wait, a clock
// setting or a capture (whose path is kept inline).
class ReplayScript {
 public:
  ReplayScript() = default;
  // Built from a list of steps, so tests and tools can hand either form to
  // the headless host.
  ReplayScript(const std::vector<ScriptEvent>& events);  // implicit on purpose

  void AddKey(KeyCode key);
  void AddWait(uint64_t polls);
  void AddClock(uint64_t hundredths);
  void AddCapture(ScriptEvent::Kind kind, std::string_view path);
  void Reserve(size_t bytes) { code_.reserve(bytes); }
  void Clear() { code_.clear(); }

  // Reads the step at position and moves position past it; false at the end.
  bool Next(size_t& position, ScriptStep& step) const;
  // The parsed form's size in bytes.
  size_t Bytes() const { return code_.size(); }
  bool Empty() const { return code_.empty(); }

 private:
  void AddNumber(uint64_t value);
  std::vector<uint8_t> code_;
};

struct ScriptError {
  uint64_t line = 0;
  uint64_t column = 0;
  std::string message;  // printable ASCII only: bytes of the script are escaped
};

// Parses a whole script. On failure returns false with the first error and
// an empty script.
// Capture targets are checked here (an existing target must be a regular
// file or a link to one; a new one needs a writable folder), so a bad one
// stops the run before anything happens.
bool ParseScript(std::string_view text, ReplayScript& script, ScriptError& error);
bool ParseScript(std::string_view text, std::vector<ScriptEvent>& events, ScriptError& error);

// A name or path the user gave, as the tool's messages show it: escaped,
// cut after 60 bytes, between single quotes.
std::string QuotedText(std::string_view bytes);

// Why a capture could not be written to path, or empty when it can.
std::string CaptureTargetProblem(const std::string& path);

// A script read whole from a file descriptor, at most MAX_SCRIPT_BYTES.
struct ScriptText {
  struct Free {
    void operator()(char* p) const;
  };
  std::unique_ptr<char[], Free> bytes;
  size_t size = 0;
  std::string_view View() const { return {bytes.get(), size}; }
};
// False with a message (a directory, a read error, a script past the limit).
bool ReadScript(int fd, ScriptText& text, std::string& error);

}  // namespace nus
