#include "tests/fuzz/script_parse_check.h"

#include <string_view>
#include <vector>

#include "replay/replay_script.h"

namespace nus::fuzz {

namespace {

// The steps a script that parses must have, counted without the parser: a
// key for each byte outside braces other than tab, line feed and carriage
// return, and one step for each pair of braces but a comment's ({# ...}).
uint64_t ExpectedSteps(std::string_view text) {
  uint64_t steps = 0;
  bool inside = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inside) {
      if (c == '}') inside = false;
    } else if (c == '{') {
      inside = true;
      if (i + 1 >= text.size() || text[i + 1] != '#') ++steps;
    } else if (c != '\t' && c != '\n' && c != '\r') {
      ++steps;
    }
  }
  return steps;
}

// The byte an error's line and column point at, or the text's size when
// they point past its end.
bool ErrorOffset(std::string_view text, uint64_t line, uint64_t column, size_t& offset) {
  if (line < 1 || column < 1) return false;
  size_t at = 0;
  for (uint64_t l = 1; l < line; ++l) {
    const size_t newline = text.find('\n', at);
    if (newline == std::string_view::npos) return false;
    at = newline + 1;
  }
  if (column - 1 > text.size() - at) return false;
  offset = at + static_cast<size_t>(column - 1);
  const size_t lineEnd = text.find('\n', at);
  return lineEnd == std::string_view::npos || offset <= lineEnd;
}

}  // namespace

std::string CheckScriptParse(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReplayScript script;
  ScriptError error;
  if (!ParseScript(text, script, error)) {
    if (error.message.empty()) return "an error without a message";
    for (char c : error.message)
      if (c < 32 || c > 126) return "a message with a raw byte: " + EscapedText(error.message);
    size_t offset = 0;
    if (!ErrorOffset(text, error.line, error.column, offset))
      return "an error at " + std::to_string(error.line) + ":" + std::to_string(error.column) +
             ", outside the script: " + error.message;
    // Only a brace or a byte that is not allowed where it stands can be wrong.
    const auto byte = offset < size ? data[offset] : 0;
    if (offset >= size || (byte >= 32 && byte <= 126 && byte != '{' && byte != '}'))
      return "an error at a byte that is allowed there (" + std::to_string(error.line) + ":" +
             std::to_string(error.column) + "): " + error.message;
    if (!script.Empty()) return "a failed parse left steps behind";
    return {};
  }
  if (script.Bytes() > size) return "a parsed script larger than its text";
  std::vector<ScriptEvent> events;
  size_t position = 0;
  ScriptStep step;
  while (script.Next(position, step))
    events.push_back(ScriptEvent{step.kind, step.key, step.count, std::string(step.path)});
  if (position != script.Bytes()) return "the parsed form does not read back to its end";
  if (events.size() != ExpectedSteps(text))
    return "steps: " + std::to_string(events.size()) + ", expected " +
           std::to_string(ExpectedSteps(text));
  for (const ScriptEvent& ev : events) {
    if (ev.kind == ScriptEvent::Kind::Wait && ev.count > MAX_WAIT_POLLS)
      return "a wait past its range";
    if (ev.kind == ScriptEvent::Kind::Clock && ev.count >= 24ull * 3600 * 100)
      return "a clock past midnight";
    if ((ev.kind == ScriptEvent::Kind::Shot || ev.kind == ScriptEvent::Kind::Text ||
         ev.kind == ScriptEvent::Kind::Raw) &&
        (ev.path.empty() || ev.path.find('\0') != std::string::npos))
      return "a capture path that cannot be a file's";
    if (ev.kind == ScriptEvent::Kind::Key && (ev.key.length < 1 || ev.key.length > 2))
      return "a key of neither one nor two bytes";
  }
  // The list form gives back the same compact form.
  if (ReplayScript(events).Bytes() != script.Bytes())
    return "the list form does not give the same script";
  return {};
}

}  // namespace nus::fuzz
