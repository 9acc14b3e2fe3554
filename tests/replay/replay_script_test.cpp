// The replay script format: keys, names, numbers, the errors that stop a run,
// and the compact form a parsed script is kept in.
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

#include "replay/replay_script.h"

namespace nus {
namespace {

using namespace std::string_literals;

// Nine events come from this text: the newline between {Up} and {CTRL-C} adds none, and names
// match in either case, as {esc}, {Up} and {CTRL-C} show. A named key and its numeric form give
// the same kind of event: {f10} is the scan key 68, just as {scan 59} is the scan key 59.
TEST(ReplayScript, KeysNamesAndCommands) {
  std::vector<ScriptEvent> ev;
  ScriptError err;
  ASSERT_TRUE(ParseScript("a{esc}{Up}\n{CTRL-C}{f10}{code 200}{scan 59}{wait 7}{clock 01:02:03.04}",
                          ev, err));
  ASSERT_EQ(ev.size(), 9u);
  EXPECT_EQ(ev[0].key, CharKey('a'));
  EXPECT_EQ(ev[1].key, CharKey(27));
  EXPECT_EQ(ev[2].key, ScanKey(72));
  EXPECT_EQ(ev[3].key, CharKey(3));
  EXPECT_EQ(ev[4].key, ScanKey(68));
  EXPECT_EQ(ev[5].key, CharKey(200));
  EXPECT_EQ(ev[6].key, ScanKey(59));
  EXPECT_EQ(ev[7].kind, ScriptEvent::Kind::Wait);
  EXPECT_EQ(ev[7].count, 7u);
  // A clock setting is held as hundredths of a second since midnight. For 01:02:03.04 that is 62
  // minutes, then 3723 seconds, then 372304.
  EXPECT_EQ(ev[8].count, ((1u * 60 + 2) * 60 + 3) * 100 + 4u);
}

// A comment runs from "{#" to its closing brace and yields no event, even when it holds words that
// are commands elsewhere, such as "wait 9" or "ESC". It may be empty, and bytes above 127 are
// accepted in it, though outside braces they are an error.
TEST(ReplayScript, CommentsDoNothing) {
  std::vector<ScriptEvent> ev;
  ScriptError err;
  ASSERT_TRUE(ParseScript("{# what this is for, wait 9}x\n{#}{#caff\xc3\xa8 ESC}y", ev, err))
      << err.message;
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].key, CharKey('x'));
  EXPECT_EQ(ev[1].key, CharKey('y'));
}

TEST(ReplayScript, LargestNumbersAreTaken) {
  std::vector<ScriptEvent> ev;
  ScriptError err;
  ASSERT_TRUE(ParseScript("{wait 1000000000000}{code 255}{scan 0}{clock 23:59:59.99}", ev, err))
      << err.message;
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].count, MAX_WAIT_POLLS);
  EXPECT_EQ(ev[1].key, CharKey(255));
  EXPECT_EQ(ev[2].key, ScanKey(0));
  // The last hundredth of the day: 24 * 60 * 60 * 100 is 8640000, less one.
  EXPECT_EQ(ev[3].count, 8639999u);
}

struct BadScript {
  const char* name;
  // A std::string, not a char pointer, because one case holds a NUL byte in its middle, and others
  // are built at run time with up to a million characters.
  std::string text;
  // Both count from 1, and they are 64 bits wide like the parser's own.
  uint64_t line, column;
  const char* fragment;
};

// GoogleTest finds this through the namespace of BadScript, so it must stay beside the type. The
// text is escaped because the cases hold control bytes that would otherwise reach the terminal.
void PrintTo(const BadScript& b, std::ostream* os) {
  *os << b.name << ": " << EscapedText(b.text, 40);
}

class ReplayScriptErrors : public ::testing::TestWithParam<BadScript> {};

// The place reported depends on the error. A wrong name, a bad number or an unclosed brace is
// reported at its opening brace, so "ab{NOPE}" gives column 3. A forbidden byte is reported at the
// byte itself: in "{wait 1\x7f}" it is the eighth character, so column 8.
TEST_P(ReplayScriptErrors, NameLineAndColumn) {
  std::vector<ScriptEvent> ev;
  ScriptError err;
  const BadScript& bad = GetParam();
  ASSERT_FALSE(ParseScript(bad.text, ev, err));
  EXPECT_EQ(err.line, bad.line);
  EXPECT_EQ(err.column, bad.column);
  EXPECT_NE(err.message.find(bad.fragment), std::string::npos) << err.message;
  // Messages reach the user's terminal: nothing of the script passes raw.
  for (char c : err.message) EXPECT_TRUE(c >= 32 && c <= 126) << EscapedText(err.message);
}

// Two spellings here matter. The s suffix on the NUL case keeps the bytes after the NUL, which a
// plain literal would lose on conversion to std::string. The high-byte literal is split in two
// because a hex escape takes in every hex digit that follows, so "31" would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayScriptErrors,
    ::testing::Values(
        BadScript{"unknown_name", "ab{NOPE}", 1, 3, "unknown name"},
        BadScript{"f_key_zero", "{F0}", 1, 1, "unknown name"},
        BadScript{"unclosed_brace", "x\n  {UP", 2, 3, "unclosed"},
        BadScript{"wait_not_a_number", "{wait x}", 1, 1, "whole number"},
        BadScript{"code_zero", "{code 0}", 1, 1, "1 to 255"},
        BadScript{"scan_past_255", "{scan 256}", 1, 1, "0 to 255"},
        BadScript{"clock_past_midnight", "{clock 24:00:00.00}", 1, 1, "23:59:59.99"},
        BadScript{"control_byte", "ab\x01", 1, 3, "byte 1"},
        BadScript{"stray_close", "}", 1, 1, "RBRACE"},
        BadScript{"missing_folder", "{shot /nonexistent-dir/x.png}", 1, 1, "folder does not exist"},
        // Control bytes inside braces, at their own column.
        BadScript{"nul_in_braces", "{shot a\0b.png}"s, 1, 8,
                  "byte 0 ('\\x00') is not allowed inside braces"},
        BadScript{"escape_in_braces", "{\x1b]0;PWNED\x07}", 1, 2, "byte 27 ('\\x1b')"},
        BadScript{"tab_in_braces", "x{UP\t}", 1, 5, "byte 9"},
        BadScript{"brace_in_comment", "x{# see {ESC}}", 1, 2, "unclosed"},
        BadScript{"comment_across_lines", "{# one\ntwo}", 1, 1, "unclosed"},
        BadScript{"escape_in_comment", "{# \x1b[2J}", 1, 4, "byte 27"},
        BadScript{"carriage_return_in_braces", "{text a\rb}", 1, 8, "byte 13"},
        BadScript{"delete_in_braces", "{wait 1\x7f}", 1, 8, "byte 127"},
        BadScript{"delete_outside_braces", "x\x7f", 1, 2, "byte 127 ('\\x7f') is not allowed"},
        // Bytes outside braces and in names are quoted escaped.
        BadScript{"high_byte",
                  "\x9b"
                  "31m",
                  1, 1, "byte 155 ('\\x9b')"},
        BadScript{"high_bytes_in_name", "{\xff\xfe}", 1, 1, "'{\\xff\\xfe}'"},
        BadScript{"backslash_in_name", "{a\\b}", 1, 1, "'{a\\\\b}'"},
        BadScript{"long_name_cut", std::string("{").append(500, 'Q').append("}"), 1, 1, "QQQ...}'"},
        // Numbers out of range say what the range is.
        BadScript{"wait_past_limit", "{wait 1000000000001}", 1, 1, "from 0 to 1000000000000"},
        BadScript{"wait_past_64_bits", "{wait 99999999999999999999999}", 1, 1,
                  "from 0 to 1000000000000"},
        BadScript{"wait_negative", "{wait -1}", 1, 1, "from 0 to 1000000000000"},
        BadScript{"code_past_64_bits", "{code 99999999999999999999}", 1, 1, "from 1 to 255"},
        // Columns and lines are counted past any int.
        BadScript{"column_after_a_million_tabs", std::string(1000000, '\t').append("}"), 1, 1000001,
                  "RBRACE"},
        BadScript{"line_after_300000_newlines", std::string(300000, '\n').append("\t\t{x}"), 300001,
                  3, "unknown name"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST(ReplayScript, ScriptsPastTheSizeLimitAreRefusedAtOnce) {
  std::string text(MAX_SCRIPT_BYTES + 1, 'x');
  ReplayScript script;
  ScriptError err;
  ASSERT_FALSE(ParseScript(text, script, err));
  EXPECT_EQ(err.line, 1u);
  EXPECT_EQ(err.column, 1u);
  EXPECT_NE(err.message.find("longer than 134217728 bytes (128 MiB)"), std::string::npos)
      << err.message;
  EXPECT_TRUE(script.Empty());

  // Now exactly at the limit, the same text is accepted, and since each 'x' is held in one byte
  // the parsed form is as long as the text.
  text.pop_back();
  ASSERT_TRUE(ParseScript(text, script, err)) << err.message;
  EXPECT_EQ(script.Bytes(), MAX_SCRIPT_BYTES);
}

// Parsed keys take one or two bytes; a parsed script is never larger than
// its text.
struct CompactCase {
  const char* text;
  size_t bytes;
};

void PrintTo(const CompactCase& c, std::ostream* os) {
  *os << c.text << " in " << c.bytes << " bytes";
}

// A case named after its script: letters and digits kept, every other run
// of bytes one underscore ("{wait 0}{UP}" is wait_0_UP).
std::string NameOfText(std::string_view text) {
  std::string name;
  for (char c : text) {
    // The cast is needed because isalnum is undefined for negative values, which a byte above 127
    // would be where char is signed.
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  // A script ending in a brace leaves an underscore at the end, which is dropped here. One at the
  // start never arises, since the loop adds none to an empty name.
  if (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

class ReplayScriptSize : public ::testing::TestWithParam<CompactCase> {};

// Character keys up to 127 take one byte; those from 128 and scan keys take two. So {code
// 127}{code 128}{code 255} comes to 1 + 2 + 2 = 5.
TEST_P(ReplayScriptSize, KeysTakeOneOrTwoBytes) {
  ReplayScript script;
  ScriptError err;
  ASSERT_TRUE(ParseScript(GetParam().text, script, err)) << err.message;
  EXPECT_EQ(script.Bytes(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayScriptSize,
                         ::testing::Values(CompactCase{"x1250", 5},
                                           CompactCase{"{ESC}{BS}{ENTER}{ctrl-z}", 4},
                                           CompactCase{"{UP}{DOWN}{F10}{scan 0}", 8},
                                           CompactCase{"{code 127}{code 128}{code 255}", 5}),
                         [](const ::testing::TestParamInfo<CompactCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must differ within a suite, so a new script must not
                           // reduce to the name of another.
                           return NameOfText(info.param.text);
                         });

// Waits, clock settings and captures promise only that the parsed form is no
// larger than the text that gave it; how they are held is the parser's own.
class ReplayScriptSteps : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayScriptSteps, TakeNoMoreThanTheirText) {
  ReplayScript script;
  ScriptError err;
  ASSERT_TRUE(ParseScript(GetParam(), script, err)) << err.message;
  // The first case, for example, has 8 + 10 + 10 = 28 characters, so its three waits may take at
  // most 28 bytes.
  EXPECT_LE(script.Bytes(), std::string_view(GetParam()).size());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayScriptSteps,
                         ::testing::Values("{wait 0}{wait 127}{wait 128}", "{wait 1000000000000}",
                                           "{clock 23:59:59.99}", "{text out.txt}", "{raw out.rgb}",
                                           "x{wait 3}{shot s.png}y"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return NameOfText(info.param);
                         });

// Tools and tests hand steps to the headless host as a list; every step, any
// key code and any number included, comes back from the compact form as given.
TEST(ReplayScript, StepsComeBackAsGiven) {
  // Some of these steps cannot be written in a script: {code 0} is refused, and so is a wait past
  // MAX_WAIT_POLLS, yet both must survive when given as a list. The 300-character path checks a
  // length too large for one byte.
  const std::vector<ScriptEvent> given = {
      {ScriptEvent::Kind::Key, CharKey('a'), 0, {}},
      {ScriptEvent::Kind::Key, CharKey(0), 0, {}},
      {ScriptEvent::Kind::Key, CharKey(127), 0, {}},
      {ScriptEvent::Kind::Key, CharKey(128), 0, {}},
      {ScriptEvent::Kind::Key, ScanKey(0), 0, {}},
      {ScriptEvent::Kind::Key, ScanKey(255), 0, {}},
      {ScriptEvent::Kind::Key, KeyCode{}, 0, {}},
      {ScriptEvent::Kind::Key, KeyCode{2, {7, 9}}, 0, {}},
      {ScriptEvent::Kind::Wait, {}, 0, {}},
      {ScriptEvent::Kind::Wait, {}, std::numeric_limits<uint64_t>::max(), {}},
      {ScriptEvent::Kind::Clock, {}, 8639999, {}},
      {ScriptEvent::Kind::Shot, {}, 0, "a b/c.png"},
      {ScriptEvent::Kind::Text, {}, 0, std::string(300, 'p')},
      {ScriptEvent::Kind::Raw, {}, 0, "pixels.rgb"},
  };
  const ReplayScript script(given);
  size_t position = 0;
  // One step object is reused throughout, so Next must also reset the fields a step does not use.
  // The Shot after the Clock, for instance, must come back with count 0, not 8639999.
  ScriptStep step;
  for (const ScriptEvent& ev : given) {
    ASSERT_TRUE(script.Next(position, step));
    EXPECT_EQ(step.kind, ev.kind);
    EXPECT_EQ(step.key, ev.key);
    EXPECT_EQ(step.key.length, ev.key.length);
    EXPECT_EQ(step.count, ev.count);
    EXPECT_EQ(step.path, ev.path);
  }
  // At the end Next returns false and leaves the position at the script's size, so the steps read
  // account for all its bytes.
  EXPECT_FALSE(script.Next(position, step));
  EXPECT_EQ(position, script.Bytes());
}

}  // namespace
}  // namespace nus
