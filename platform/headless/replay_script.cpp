/*
 * Turns the text of a script into the list of events that HeadlessHost plays back. ParseScript
 * walks the text byte by byte: a printable character becomes a key, and what stands between braces
 * goes to ParseBraced, which fills one event or a message. Line ends, tabs and carriage returns
 * make no key, so a script can be broken into lines freely. The first error stops the parse, with
 * the line and column where it begins.
 */
#include "platform/headless/replay_script.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <string>

namespace nus {

namespace {

struct NamedKey {
  const char* name;
  KeyCode key;
};

const NamedKey NAMED_KEYS[] = {
    {"ESC", CharKey(27)},         {"BS", CharKey(8)},
    {"ENTER", CharKey(13)},       {"TAB", CharKey(9)},
    {"SPACE", CharKey(32)},       {"LBRACE", CharKey('{')},
    {"RBRACE", CharKey('}')},     {"UP", ScanKey(SCAN_UP)},
    {"DOWN", ScanKey(SCAN_DOWN)}, {"LEFT", ScanKey(SCAN_LEFT)},
    {"RIGHT", ScanKey(SCAN_RIGHT)}, {"HOME", ScanKey(SCAN_HOME)},
    {"END", ScanKey(SCAN_END)},   {"PGUP", ScanKey(SCAN_PGUP)},
    {"PGDN", ScanKey(SCAN_PGDN)}, {"INS", ScanKey(SCAN_INS)},
    {"DEL", ScanKey(SCAN_DEL)},
};

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// from_chars takes no sign and no leading blank here, and the test on end refuses anything after
// the digits: 12x fails although 12 was read.
bool ParseNumber(std::string_view s, uint64_t max, uint64_t& value) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && value <= max;
}

bool ParseClock(std::string_view s, uint64_t& hundredths) {
  // HH:MM:SS.CC
  if (s.size() != 11 || s[2] != ':' || s[5] != ':' || s[8] != '.') return false;
  uint64_t h, m, sec, c;
  if (!ParseNumber(s.substr(0, 2), 23, h) || !ParseNumber(s.substr(3, 2), 59, m) ||
      !ParseNumber(s.substr(6, 2), 59, sec) || !ParseNumber(s.substr(9, 2), 99, c))
    return false;
  // 01:02:03.04 gives 62 minutes, then 3723 seconds, then 372304 hundredths.
  hundredths = ((h * 60 + m) * 60 + sec) * 100 + c;
  return true;
}

bool Writable(const std::string& path) {
  if (path.empty()) return false;
  if (access(path.c_str(), F_OK) == 0) return access(path.c_str(), W_OK) == 0;
  auto slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

bool ParseBraced(std::string_view body, ScriptEvent& ev, std::string& message) {
  auto space = body.find(' ');
  // Only the name is put in capitals; the argument keeps its case and its inner blanks, as a path
  // needs.
  std::string name = Upper(body.substr(0, space));
  std::string_view arg = space == std::string_view::npos ? std::string_view() : body.substr(space + 1);
  while (!arg.empty() && arg.front() == ' ') arg.remove_prefix(1);
  while (!arg.empty() && arg.back() == ' ') arg.remove_suffix(1);
  const bool hasArg = space != std::string_view::npos;

  // A blank after the name counts as an argument even with nothing behind it, so {ESC } is an
  // unknown name.
  if (!hasArg) {
    for (const NamedKey& k : NAMED_KEYS) {
      if (name == k.name) {
        ev.kind = ScriptEvent::Kind::Key;
        ev.key = k.key;
        return true;
      }
    }
    if (name.size() == 6 && name.compare(0, 5, "CTRL-") == 0 && name[5] >= 'A' && name[5] <= 'Z') {
      ev.kind = ScriptEvent::Kind::Key;
      // Control codes follow the alphabet: CTRL-A is 1, CTRL-Z is 26.
      ev.key = CharKey(static_cast<uint8_t>(name[5] - 'A' + 1));
      return true;
    }
    if (name.size() >= 2 && name[0] == 'F') {
      uint64_t n;
      // F11 fails here and falls through to the unknown name at the end.
      if (ParseNumber(std::string_view(name).substr(1), 10, n) && n >= 1) {
        ev.kind = ScriptEvent::Kind::Key;
        ev.key = ScanKey(static_cast<uint8_t>(SCAN_F1 + n - 1));
        return true;
      }
    }
  }
  uint64_t n = 0;
  if (name == "CODE" || name == "SCAN") {
    bool code = name == "CODE";
    if (!ParseNumber(arg, 255, n) || (code && n == 0)) {
      message = code ? "{CODE n} needs a number from 1 to 255" : "{SCAN n} needs a number from 0 to 255";
      return false;
    }
    ev.kind = ScriptEvent::Kind::Key;
    ev.key = code ? CharKey(static_cast<uint8_t>(n)) : ScanKey(static_cast<uint8_t>(n));
    return true;
  }
  if (name == "WAIT") {
    if (!ParseNumber(arg, 1000000000000ull, n)) {
      message = "{wait n} needs a whole number of polls";
      return false;
    }
    ev.kind = ScriptEvent::Kind::Wait;
    ev.count = n;
    return true;
  }
  if (name == "CLOCK") {
    if (!ParseClock(arg, n)) {
      message = "{clock HH:MM:SS.CC} needs a time of day such as 12:00:00.00";
      return false;
    }
    ev.kind = ScriptEvent::Kind::Clock;
    ev.count = n;
    return true;
  }
  if (name == "SHOT" || name == "TEXT") {
    ev.kind = name == "SHOT" ? ScriptEvent::Kind::Shot : ScriptEvent::Kind::Text;
    ev.path = std::string(arg);
    if (ev.path.empty()) {
      message = "{" + name + " PATH} needs a path";
      return false;
    }
    if (!Writable(ev.path)) {
      message = "cannot write to '" + ev.path + "'";
      return false;
    }
    return true;
  }
  message = "unknown name '{" + std::string(body) + "}'";
  return false;
}

}  // namespace

bool ParseScript(std::string_view text, std::vector<ScriptEvent>& events, ScriptError& error) {
  // After a failure the list still holds the events read before the error.
  events.clear();
  int line = 1, column = 1;
  size_t i = 0;
  auto fail = [&](int l, int c, std::string m) {
    error = ScriptError{l, c, std::move(m)};
    return false;
  };
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++line;
      column = 1;
      ++i;
      continue;
    }
    if (byte == '\t' || byte == '\r') {
      ++column;
      ++i;
      continue;
    }
    if (byte == '{') {
      const int startLine = line, startColumn = column;
      // Stops at a line end or another '{' as well, so an unclosed brace is reported where it
      // opens and does not run on to a later '}'.
      size_t close = i + 1;
      while (close < text.size() && text[close] != '}' && text[close] != '{' && text[close] != '\n') ++close;
      if (close >= text.size() || text[close] != '}')
        return fail(startLine, startColumn, "unclosed '{'");
      ScriptEvent ev{ScriptEvent::Kind::Key, {}, 0, {}};
      std::string message;
      if (!ParseBraced(text.substr(i + 1, close - i - 1), ev, message))
        return fail(startLine, startColumn, message);
      events.push_back(std::move(ev));
      // The count takes in both braces: {ESC} from column 1 has close - i = 4 and leaves column at
      // 6.
      column += static_cast<int>(close - i + 1);
      i = close + 1;
      continue;
    }
    if (byte == '}') return fail(line, column, "'}' without '{' (use {RBRACE} for the key)");
    if (byte < 32 || byte > 126)
      return fail(line, column, "byte " + std::to_string(byte) + " is not allowed (use {CODE n})");
    // A blank outside braces is a key as well, the same one as {SPACE}.
    events.push_back(ScriptEvent{ScriptEvent::Kind::Key, CharKey(byte), 0, {}});
    ++column;
    ++i;
  }
  return true;
}

}  // namespace nus
