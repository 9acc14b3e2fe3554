// The command line: a table of argument vectors and what each asks for.
#include "frontend/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nus {
namespace {

// Turns lists of words into argument vectors, hands them to ParseOptions and compares what comes
// back with tables of expected results. One table checks the outcome and, for a run, the host
// settings; the other checks the exact wording of each refusal. Both go through Parse, one case
// after another in the same process, so ParseOptions has to start afresh on every call: anything
// left over from one command line would show up in the next case.
constexpr OptionsOutcome RUN = OptionsOutcome::Run;
constexpr OptionsOutcome USAGE = OptionsOutcome::Usage;

ParsedOptions Parse(std::vector<std::string> words) {
  // The program's name takes the place of argv[0], so the cases list only what follows it. It goes
  // in before any pointer is taken, since inserting moves the strings and would leave earlier
  // pointers stale.
  words.insert(words.begin(), "nusteligon");
  std::vector<char*> argv;
  // The pointers lead into this function's own copy of the words, which lives until ParseOptions
  // has returned; the caller's table stays untouched.
  for (std::string& w : words) argv.push_back(w.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, TableOfCommandLines) {
  const HostChoice best = HostChoice::Best, window = HostChoice::Window,
                   terminal = HostChoice::Terminal;
  // Some rows fix an order of precedence: a repeated --scale keeps the last value, -hV gives the
  // help because h comes first, yet --help --bogus is still a usage error. In "--scale --mute" the
  // second word is taken as the value and refused.
  const struct {
    std::vector<std::string> words;
    OptionsOutcome outcome;
    // The values stand for choice, fullscreen, scale, mute and integer, in that order; a scale of
    // 0 means none was asked for, and rows with four values expect integer to be false.
    HostOptions host;  // looked at when the outcome is Run
  } cases[] = {
      {{}, RUN, {best, false, 0, false}},
      {{"--window"}, RUN, {window, false, 0, false}},
      {{"--terminal"}, RUN, {terminal, false, 0, false}},
      {{"--fullscreen"}, RUN, {best, true, 0, false}},
      {{"--scale", "3"}, RUN, {best, false, 3, false}},
      {{"--scale=8"}, RUN, {best, false, 8, false}},
      {{"--scale", "1", "--scale", "2"}, RUN, {best, false, 2, false}},
      {{"--mute"}, RUN, {best, false, 0, true}},
      {{"--integer"}, RUN, {best, false, 0, false, true}},
      {{"--window", "--int", "--fullscreen"}, RUN, {window, true, 0, false, true}},
      {{"--terminal", "--mute"}, RUN, {terminal, false, 0, true}},
      {{"--window", "--fullscreen", "--scale", "2", "--mute"}, RUN, {window, true, 2, true}},
      {{"--win", "--mu", "--sc=4"}, RUN, {window, false, 4, true}},  // unambiguous abbreviations
      {{"--"}, RUN, {best, false, 0, false}},
      {{"--help"}, OptionsOutcome::Help, {}},
      {{"--version"}, OptionsOutcome::Version, {}},
      {{"-h"}, OptionsOutcome::Help, {}},
      {{"-V"}, OptionsOutcome::Version, {}},
      {{"-hV"}, OptionsOutcome::Help, {}},
      {{"--mute", "-V"}, OptionsOutcome::Version, {}},
      {{"--window", "--version"}, OptionsOutcome::Version, {}},
      {{"--scale", "0"}, USAGE, {}},
      {{"--scale", "9"}, USAGE, {}},
      {{"--scale", "3x"}, USAGE, {}},
      {{"--scale", "+3"}, USAGE, {}},
      {{"--scale", " 3"}, USAGE, {}},
      {{"--scale", ""}, USAGE, {}},
      {{"--scale", "99999999999999999999"}, USAGE, {}},
      {{"--scale"}, USAGE, {}},
      {{"--scale", "--mute"}, USAGE, {}},
      {{"--bogus"}, USAGE, {}},
      {{"--help=1"}, USAGE, {}},
      {{"-x"}, USAGE, {}},
      {{"-hx"}, USAGE, {}},
      {{"-v"}, USAGE, {}},
      {{"foo"}, USAGE, {}},
      {{"--mute", "foo"}, USAGE, {}},
      {{"--", "--window"}, USAGE, {}},
      {{"--window", "--terminal"}, USAGE, {}},
      {{"--terminal", "--fullscreen"}, USAGE, {}},
      {{"--terminal", "--scale", "2"}, USAGE, {}},
      {{"--terminal", "--integer"}, USAGE, {}},
      {{"--integer=1"}, USAGE, {}},
      {{"--help", "--bogus"}, USAGE, {}},
  };
  for (const auto& c : cases) {
    std::string line;
    // Brackets keep empty words and blanks visible in a failure: "--scale" and " 3" print as "
    // [--scale] [ 3]".
    for (const std::string& w : c.words) line += " [" + w + "]";
    const ParsedOptions got = Parse(c.words);
    EXPECT_EQ(got.outcome, c.outcome) << line;
    // Tests the outcome received, not the one expected, so even an unexpected refusal must carry
    // an explanation.
    if (got.outcome == USAGE) {
      EXPECT_FALSE(got.problem.empty()) << line;
    }
    // Help, version and usage rows leave host empty, so there is nothing to compare; a wrong
    // outcome has already failed above.
    if (c.outcome != RUN || got.outcome != RUN) continue;
    EXPECT_EQ(got.host.choice, c.host.choice) << line;
    EXPECT_EQ(got.host.fullscreen, c.host.fullscreen) << line;
    EXPECT_EQ(got.host.scale, c.host.scale) << line;
    EXPECT_EQ(got.host.mute, c.host.mute) << line;
    EXPECT_EQ(got.host.integer, c.host.integer) << line;
  }
}

// What a malformed command line is told: the user's own bytes escaped, and
// the option named only when it was given.
TEST(Options, ProblemsNameWhatWasGiven) {
  // A doubled backslash in the expected text is one printed backslash: byte 0x1b comes out as the
  // four characters \x1b, and a backslash the user typed comes out doubled. An argument of 100
  // letters is cut to 60 and "...".
  const struct {
    std::vector<std::string> words;
    std::string problem;
  } cases[] = {
      {{"-\x03"}, "opzione non riconosciuta: -\\x03"},  // not --window, numbered 3 once
      {{"-\x01"}, "opzione non riconosciuta: -\\x01"},  // not --help
      {{"-h\x1b"}, "opzione non riconosciuta: -\\x1b"},
      {{"-x"}, "opzione non riconosciuta: -x"},
      {{"--\x1b[31m"}, "opzione non riconosciuta: --\\x1b[31m"},
      {{"--scale=\x1b[31m"}, "--scale richiede un numero intero da 1 a 8, non \"\\x1b[31m\""},
      {{"--scale", "\xc3\xa8"}, "--scale richiede un numero intero da 1 a 8, non \"\\xc3\\xa8\""},
      {{"\x1b]0;X\x07"}, "argomento non previsto: \\x1b]0;X\\x07"},
      {{"--", "-\\"}, "argomento non previsto: -\\\\"},
      {{"--help=1"}, "--help non accetta valori"},
      {{"--win=\x1b"}, "--window non accetta valori"},
      {{"--sc"}, "manca il valore di --sc"},
      {{std::string(100, 'a')}, ("argomento non previsto: " + std::string(60, 'a') + "...")},
  };
  for (const auto& c : cases) {
    const ParsedOptions got = Parse(c.words);
    EXPECT_EQ(got.outcome, USAGE) << c.problem;
    EXPECT_EQ(got.problem, c.problem);
  }
}

}  // namespace
}  // namespace nus
