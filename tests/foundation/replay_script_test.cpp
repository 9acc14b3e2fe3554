// The replay script format: keys, names, numbers and the errors that stop a run.
#include <gtest/gtest.h>

#include "platform/headless/replay_script.h"

namespace nus {
namespace {

TEST(ReplayScript, KeysNamesAndCommands) {
  std::vector<ScriptEvent> ev;
  ScriptError err;
  // Names are accepted in either case, and the newline after {Up} adds no event, which leaves
  // nine. The special keys come out as scan keys, such as 72 for Up and 68 for F10, while ESC and
  // CTRL-C are character keys.
  ASSERT_TRUE(ParseScript("a{esc}{Up}\n{CTRL-C}{f10}{code 200}{scan 59}{wait 7}{clock 01:02:03.04}", ev, err));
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
  // A clock event carries the time in hundredths since midnight: 3723 seconds and 4 hundredths
  // make 372304.
  EXPECT_EQ(ev[8].count, ((1u * 60 + 2) * 60 + 3) * 100 + 4u);
}

struct BadScript {
  const char* text;
  // Both count from 1 and point at the start of the faulty item. For a bad {name} that is its
  // opening brace, so "ab{NOPE}" gives column 3.
  int line, column;
  const char* fragment;
};

class ReplayScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ReplayScriptErrors, NameLineAndColumn) {
  std::vector<ScriptEvent> ev;
  ScriptError err;
  const BadScript& bad = GetParam();
  // The error is filled in only for a script that is refused, so nothing after this is worth
  // checking if parsing succeeds.
  ASSERT_FALSE(ParseScript(bad.text, ev, err));
  EXPECT_EQ(err.line, bad.line);
  EXPECT_EQ(err.column, bad.column);
  // Only a fragment is compared, which leaves the rest of the wording free to change.
  EXPECT_NE(err.message.find(bad.fragment), std::string::npos) << err.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayScriptErrors,
    ::testing::Values(BadScript{"ab{NOPE}", 1, 3, "unknown name"},
                      BadScript{"x\n  {UP", 2, 3, "unclosed"},
                      BadScript{"{wait x}", 1, 1, "whole number"},
                      BadScript{"{code 0}", 1, 1, "1 to 255"},
                      BadScript{"{scan 256}", 1, 1, "0 to 255"},
                      BadScript{"{clock 24:00:00.00}", 1, 1, "time of day"},
                      BadScript{"ab\x01", 1, 3, "byte 1"},
                      BadScript{"}", 1, 1, "RBRACE"},
                      BadScript{"{shot /nonexistent-dir/x.png}", 1, 1, "cannot write"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace nus
