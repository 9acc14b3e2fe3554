/*
 * Turns a replay script's text into a compact byte string and reads it back one step at a time.
 * The text is loaded whole from a descriptor, then scanned byte by byte; plain characters become
 * keys at once, and each braced group is handed to a helper that appends its step. The methods
 * that append and the one that decodes must agree on every step's first byte and operand layout,
 * so a change to one needs the matching change to the other. The reading position belongs to the
 * caller, so decoding leaves the script unchanged and can start again from 0.
 */
#include "replay/replay_script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace nus {

namespace {

// Compact form: a byte of 1 to 127 is the one-byte key with that code; the
// other steps start with one of these, followed by their operands.
enum : uint8_t {
  OP_CHAR = 0x80,   // + code: a one-byte key of 0 or 128 to 255
  OP_SCAN = 0x81,   // + scan code: the two-byte key 0, scan
  OP_WAIT = 0x82,   // + number
  OP_CLOCK = 0x83,  // + number
  OP_SHOT = 0x84,   // + number (path length) + path
  OP_TEXT = 0x85,   // + number (path length) + path
  OP_KEY = 0x86,    // + length + both bytes: any other key code, as given
  OP_RAW = 0x87,    // + number (path length) + path
};

// Names are stored in capitals because ParseBraced compares them with the upper-cased word from
// the script.
struct NamedKey {
  const char* name;
  KeyCode key;
};

// The arrows are the very codes the work screen compares against.
constexpr NamedKey NAMED_KEYS[] = {
    {"ESC", CharKey(27)},         {"BS", CharKey(8)},
    {"ENTER", CharKey(13)},       {"TAB", CharKey(9)},
    {"SPACE", CharKey(32)},       {"LBRACE", CharKey('{')},
    {"RBRACE", CharKey('}')},     {"UP", KEY_UP},
    {"DOWN", KEY_DOWN},           {"LEFT", KEY_LEFT},
    {"RIGHT", KEY_RIGHT},         {"HOME", ScanKey(SCAN_HOME)},
    {"END", ScanKey(SCAN_END)},   {"PGUP", ScanKey(SCAN_PGUP)},
    {"PGDN", ScanKey(SCAN_PGDN)}, {"INS", ScanKey(SCAN_INS)},
    {"DEL", ScanKey(SCAN_DEL)},
};

// Names longer than this are unknown without being looked at further (the
// longest real one, with leading zeros in an F key's number, is far shorter).
constexpr size_t LONGEST_NAME = 32;
// How much of a bad name or path a message quotes.
constexpr size_t QUOTE_LIMIT = 60;

// Bytes from 128 up do not count as control bytes here, so a capture path inside braces may hold
// them, though ParseScript refuses them outside braces.
bool IsControl(unsigned char byte) { return byte < 32 || byte == 127; }

// The cast to unsigned char matters: toupper is undefined for a negative char other than EOF.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Takes decimal digits only, to the last character: a sign, a space or "12x" fails, as does a
// number too big for 64 bits, while leading zeros pass. A number above max fails too, but has by
// then been stored in value.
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
  // For 12:34:56.78 this gives 754 minutes, then 45296 seconds, then 4529678 hundredths.
  hundredths = ((h * 60 + m) * 60 + sec) * 100 + c;
  return true;
}

std::string TooLongMessage() {
  return "the script is longer than " + std::to_string(MAX_SCRIPT_BYTES) + " bytes (" +
         std::to_string(MAX_SCRIPT_BYTES >> 20) + " MiB), the most the replay tool takes";
}

// Takes the text between the braces, without them, and either appends one step (none for a
// comment) or returns false with message set and the script untouched.
bool ParseBraced(std::string_view body, ReplayScript& script, std::string& message) {
  // {# ...}: a comment, for a script to say what it is for. No name starts
  // with '#', so no script that ran before means anything else by it.
  if (!body.empty() && body.front() == '#') return true;
  const auto space = body.find(' ');
  // With no space in the body, space is npos and substr yields the whole body as the name. The
  // limit covers the name alone, so a long path after it is still accepted.
  if (body.substr(0, space).size() > LONGEST_NAME) {
    message = "unknown name '{" + EscapedText(body, QUOTE_LIMIT) + "}'";
    return false;
  }
  const std::string name = Upper(body.substr(0, space));
  std::string_view arg =
      space == std::string_view::npos ? std::string_view() : body.substr(space + 1);
  while (!arg.empty() && arg.front() == ' ') arg.remove_prefix(1);
  while (!arg.empty() && arg.back() == ' ') arg.remove_suffix(1);
  // A space after the name is enough to set this, even with nothing behind it: {UP } skips the key
  // names below and ends as an unknown name.
  const bool hasArg = space != std::string_view::npos;

  if (!hasArg) {
    for (const NamedKey& k : NAMED_KEYS) {
      if (name == k.name) {
        script.AddKey(k.key);
        return true;
      }
    }
    if (name.size() == 6 && name.compare(0, 5, "CTRL-") == 0 && name[5] >= 'A' && name[5] <= 'Z') {
      // CTRL-A gives code 1 and CTRL-Z gives 26.
      script.AddKey(CharKey(static_cast<uint8_t>(name[5] - 'A' + 1)));
      return true;
    }
    if (name.size() >= 2 && name[0] == 'F') {
      uint64_t n;
      // ParseNumber checks only the upper bound, so F0 has to be turned away here. F10 becomes
      // SCAN_F1 + 9, which relies on the ten scan codes being consecutive.
      if (ParseNumber(std::string_view(name).substr(1), 10, n) && n >= 1) {
        script.AddKey(ScanKey(static_cast<uint8_t>(SCAN_F1 + n - 1)));
        return true;
      }
    }
  }
  uint64_t n = 0;
  if (name == "CODE" || name == "SCAN") {
    const bool code = name == "CODE";
    // An absent number arrives as an empty argument, which ParseNumber refuses, so {CODE} and
    // {CODE 0} get the same message. Zero is valid for SCAN only.
    if (!ParseNumber(arg, 255, n) || (code && n == 0)) {
      message = code ? "{CODE n} needs a whole number from 1 to 255"
                     : "{SCAN n} needs a whole number from 0 to 255";
      return false;
    }
    script.AddKey(code ? CharKey(static_cast<uint8_t>(n)) : ScanKey(static_cast<uint8_t>(n)));
    return true;
  }
  if (name == "WAIT") {
    if (!ParseNumber(arg, MAX_WAIT_POLLS, n)) {
      message =
          "{wait n} needs a whole number of polls from 0 to " + std::to_string(MAX_WAIT_POLLS);
      return false;
    }
    script.AddWait(n);
    return true;
  }
  if (name == "CLOCK") {
    if (!ParseClock(arg, n)) {
      message = "{clock HH:MM:SS.CC} needs a time of day from 00:00:00.00 to 23:59:59.99";
      return false;
    }
    script.AddClock(n);
    return true;
  }
  if (name == "SHOT" || name == "TEXT" || name == "RAW") {
    if (arg.empty()) {
      message = "{" + name + " PATH} needs a path";
      return false;
    }
    const std::string path(arg);
    // An empty result means the target is usable, so message serves as both the verdict and the
    // text. The path keeps its own letter case, since only the name was upper-cased.
    message = CaptureTargetProblem(path);
    if (!message.empty()) return false;
    script.AddCapture(name == "SHOT"   ? ScriptEvent::Kind::Shot
                      : name == "TEXT" ? ScriptEvent::Kind::Text
                                       : ScriptEvent::Kind::Raw,
                      path);
    return true;
  }
  message = "unknown name '{" + EscapedText(body, QUOTE_LIMIT) + "}'";
  return false;
}

}  // namespace

// Goes through the same Add methods as the parser, so a list of steps and the equivalent text end
// up as the same bytes.
ReplayScript::ReplayScript(const std::vector<ScriptEvent>& events) {
  for (const ScriptEvent& ev : events) {
    switch (ev.kind) {
      case ScriptEvent::Kind::Key:
        AddKey(ev.key);
        break;
      case ScriptEvent::Kind::Wait:
        AddWait(ev.count);
        break;
      case ScriptEvent::Kind::Clock:
        AddClock(ev.count);
        break;
      case ScriptEvent::Kind::Shot:
      case ScriptEvent::Kind::Text:
      case ScriptEvent::Kind::Raw:
        AddCapture(ev.kind, ev.path);
        break;
    }
  }
}

// 300 is stored as 0xAC 0x02: the low seven bits, 0x2C, with the top bit set, then the remaining
// 2. The cast drops the higher bits, which the shift keeps for the next round. Zero still takes
// one byte.
void ReplayScript::AddNumber(uint64_t value) {
  // Seven bits a byte, low first; the top bit says another byte follows.
  while (value >= 0x80) {
    code_.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  code_.push_back(static_cast<uint8_t>(value));
}

// Picks the shortest form that gives the key back. Codes from 128 up would collide with the step
// markers and a bare 0 is no valid step, so both go behind OP_CHAR: code 200 is stored as 0x80
// 0xC8.
void ReplayScript::AddKey(KeyCode key) {
  if (key.length == 1 && key.bytes[1] == 0) {
    if (key.bytes[0] >= 1 && key.bytes[0] <= 127) {
      code_.push_back(key.bytes[0]);
    } else {
      code_.push_back(OP_CHAR);
      code_.push_back(key.bytes[0]);
    }
  } else if (key.length == 2 && key.bytes[0] == 0) {
    code_.push_back(OP_SCAN);
    code_.push_back(key.bytes[1]);
  } else {
    code_.insert(code_.end(), {OP_KEY, key.length, key.bytes[0], key.bytes[1]});
  }
}

void ReplayScript::AddWait(uint64_t polls) {
  code_.push_back(OP_WAIT);
  AddNumber(polls);
}

void ReplayScript::AddClock(uint64_t hundredths) {
  code_.push_back(OP_CLOCK);
  AddNumber(hundredths);
}

// A kind other than Shot or Text is written as a raw capture, so callers must pass capture kinds
// only. The length goes first because the path has no terminator.
void ReplayScript::AddCapture(ScriptEvent::Kind kind, std::string_view path) {
  code_.push_back(kind == ScriptEvent::Kind::Shot   ? OP_SHOT
                  : kind == ScriptEvent::Kind::Text ? OP_TEXT
                                                    : OP_RAW);
  AddNumber(path.size());
  code_.insert(code_.end(), path.begin(), path.end());
}

// The step is reset before anything else, so no field of an earlier step survives into this one.
// Operands are checked against the end of the data before they are used.
bool ReplayScript::Next(size_t& position, ScriptStep& step) const {
  const size_t size = code_.size();
  step = ScriptStep{};
  if (position >= size) return false;
  const uint8_t op = code_[position++];
  if (op >= 1 && op <= 127) {
    step.kind = ScriptEvent::Kind::Key;
    step.key = CharKey(op);
    return true;
  }
  auto number = [&](uint64_t& value) {
    value = 0;
    // Undoes AddNumber: 0xAC 0x02 gives 0x2C plus 2 << 7, which is 300. It gives up when the data
    // ends or after ten bytes, the most a 64-bit number takes, so the shift stays below 64.
    for (int shift = 0; position < size && shift < 64; shift += 7) {
      const uint8_t b = code_[position++];
      value |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  };
  switch (op) {
    case OP_CHAR:
    case OP_SCAN:
      if (position >= size) break;
      step.kind = ScriptEvent::Kind::Key;
      step.key = op == OP_CHAR ? CharKey(code_[position]) : ScanKey(code_[position]);
      ++position;
      return true;
    case OP_KEY:
      if (size - position < 3) break;
      step.kind = ScriptEvent::Kind::Key;
      step.key = KeyCode{code_[position], {code_[position + 1], code_[position + 2]}};
      position += 3;
      return true;
    case OP_WAIT:
    case OP_CLOCK:
      if (!number(step.count)) break;
      step.kind = op == OP_WAIT ? ScriptEvent::Kind::Wait : ScriptEvent::Kind::Clock;
      return true;
    case OP_SHOT:
    case OP_TEXT:
    case OP_RAW: {
      uint64_t length = 0;
      // number has already moved position past the length bytes. Comparing with the bytes left,
      // rather than adding length to position, cannot overflow.
      if (!number(length) || length > size - position) break;
      step.kind = op == OP_SHOT   ? ScriptEvent::Kind::Shot
                  : op == OP_TEXT ? ScriptEvent::Kind::Text
                                  : ScriptEvent::Kind::Raw;
      // No copy is made: the view holds only while the script is neither changed nor destroyed.
      step.path = std::string_view(reinterpret_cast<const char*>(code_.data() + position),
                                   static_cast<size_t>(length));
      position += static_cast<size_t>(length);
      return true;
    }
    default:
      break;
  }
  // Only a damaged form gets here; it ends the script.
  position = size;
  return false;
}

std::string QuotedText(std::string_view bytes) {
  std::string out(1, '\'');
  out += EscapedText(bytes, QUOTE_LIMIT);
  out += '\'';
  return out;
}

// Outside braces each printable character, the space included, is one key. Line breaks, tabs and
// carriage returns only lay out the script, so pressing Enter has to be written as {ENTER}.
bool ParseScript(std::string_view text, ReplayScript& script, ScriptError& error) {
  script.Clear();
  auto fail = [&](uint64_t l, uint64_t c, std::string m) {
    error = ScriptError{l, c, std::move(m)};
    script.Clear();  // a script that does not parse has no steps
    return false;
  };
  if (text.size() > MAX_SCRIPT_BYTES) return fail(1, 1, TooLongMessage());
  // The parsed form never takes more bytes than the text.
  script.Reserve(text.size());
  // Counters of 64 bits cannot overflow within the size limit.
  uint64_t line = 1, column = 1;
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++line;
      column = 1;
      ++i;
      continue;
    }
    // A tab counts as one column, so reported columns are byte counts and not screen positions.
    if (byte == '\t' || byte == '\r') {
      ++column;
      ++i;
      continue;
    }
    if (byte == '{') {
      size_t close = i + 1;
      for (; close < text.size(); ++close) {
        const auto c = static_cast<unsigned char>(text[close]);
        // Stopping at a second '{' or at the line's end lets the error point to the brace left
        // open, not to some later '}'. The newline must be tested before IsControl, which would
        // also match it.
        if (c == '}' || c == '{' || c == '\n') break;
        if (IsControl(c))
          return fail(line, column + (close - i),
                      "byte " + std::to_string(c) + " ('" + EscapedText(text.substr(close, 1)) +
                          "') is not allowed inside braces");
      }
      if (close >= text.size() || text[close] != '}') return fail(line, column, "unclosed '{'");
      std::string message;
      if (!ParseBraced(text.substr(i + 1, close - i - 1), script, message))
        return fail(line, column, message);
      // For {UP} at i = 0, close is 3, the body is the two bytes between, and both column and i
      // advance by 4.
      column += close - i + 1;
      i = close + 1;
      continue;
    }
    if (byte == '}') return fail(line, column, "'}' without '{' (use {RBRACE} for the key)");
    if (byte < 32 || byte > 126)
      return fail(line, column,
                  "byte " + std::to_string(byte) + " ('" + EscapedText(text.substr(i, 1)) +
                      "') is not allowed (use {CODE n})");
    script.AddKey(CharKey(byte));
    ++column;
    ++i;
  }
  return true;
}

// Parses to the compact form first, then decodes it. Each path is copied into a string because the
// views point into the local script, which is gone on return.
bool ParseScript(std::string_view text, std::vector<ScriptEvent>& events, ScriptError& error) {
  events.clear();
  ReplayScript script;
  if (!ParseScript(text, script, error)) return false;
  size_t position = 0;
  ScriptStep step;
  while (script.Next(position, step))
    events.push_back(ScriptEvent{step.kind, step.key, step.count, std::string(step.path)});
  return true;
}

// The block comes from malloc and realloc, so it must go back through free and not delete[].
void ScriptText::Free::operator()(char* p) const { std::free(p); }

// Leaves text empty on every failure and does not close fd, which stays the caller's. Running out
// of memory is thrown as bad_alloc, not reported through error.
bool ReadScript(int fd, ScriptText& text, std::string& error) {
  text = ScriptText{};
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = std::string("cannot read the script: ") + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "cannot read the script: it is a folder";
    return false;
  }
  // One byte past the limit tells a script that is too long from one that
  // just fits. A regular file's own size is the first guess.
  const size_t most = MAX_SCRIPT_BYTES + 1;
  size_t capacity = size_t{1} << 16;
  if (S_ISREG(st.st_mode)) {
    if (static_cast<uint64_t>(st.st_size) > MAX_SCRIPT_BYTES) {
      error = TooLongMessage();
      return false;
    }
    // The extra byte lets the end be seen without growing: a 100-byte file gets 101, the first
    // read can fill 100 and the next returns 0. It also keeps an empty file from asking for a
    // block of size 0.
    capacity = static_cast<size_t>(st.st_size) + 1;
  }
  // Grown with realloc, which moves a large block by remapping its pages
  // rather than copying them, so reading never holds two copies.
  std::unique_ptr<char[], ScriptText::Free> bytes(static_cast<char*>(std::malloc(capacity)));
  if (!bytes) throw std::bad_alloc();
  size_t size = 0;
  for (;;) {
    // A full buffer must grow before the next read, since a read of zero bytes returns 0 and would
    // pass for the end of the script.
    if (size == capacity) {
      if (capacity == most) break;
      // Doubling from 64 KiB arrives at exactly 128 MiB, and the last step then adds the single
      // byte that shows a script is too long.
      const size_t grown = capacity > most / 2 ? most : capacity * 2;
      char* larger = static_cast<char*>(std::realloc(bytes.get(), grown));
      if (!larger) throw std::bad_alloc();
      // After a successful realloc the old pointer is no longer valid, so it is released first;
      // reset alone would free it again. If realloc fails, bytes still owns the old block and
      // frees it during the throw.
      bytes.release();
      bytes.reset(larger);
      capacity = grown;
    }
    const ssize_t got = read(fd, bytes.get() + size, capacity - size);
    if (got < 0) {
      // A signal that interrupts the read before any data arrives is no error; size is unchanged
      // and the read is repeated.
      if (errno == EINTR) continue;
      error = std::string("cannot read the script: ") + std::strerror(errno);
      return false;
    }
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  // Needed even after the check of the file's size, since a pipe has no size to check and a file
  // can grow while it is read.
  if (size > MAX_SCRIPT_BYTES) {
    error = TooLongMessage();
    return false;
  }
  text.bytes = std::move(bytes);
  text.size = size;
  return true;
}

}  // namespace nus
