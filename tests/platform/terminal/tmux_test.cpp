// The real program in a real terminal: nusteligon inside tmux, driven with
// send-keys and read back with capture-pane. The screen must carry the same
// text as the replay tool's for the same keys (centred in a larger
// terminal), the terminal must come back exactly as it was however the
// program ends or stops, and a terminal that cannot take the mode gets the
// report and one line on standard error saying why.
#if !NUS_NO_TERMINAL
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux_here.h"
#include "support/watched_files.h"

namespace {

using nus::test::ReadFile;
using nus::test::WaitUntil;

std::string Run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::vector<std::u32string> DecodeLines(const std::string& text) {
  std::vector<std::u32string> lines(1);
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t value = extra ? (c & (0x3F >> extra)) : c;
    for (int k = 1; k <= extra && i + k < text.size(); ++k)
      value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    lines.back().push_back(value);
    i += static_cast<size_t>(extra) + 1;
  }
  return lines;
}

// The program as the pane's shell runs it: quoted, since the build folder
// may hold a blank (a package built in "/home/me/my sources").
constexpr char PROGRAM[] = "\"" NUS_PROGRAM "\"";

// One tmux server of its own, one pane running the program from a shell
// script that records the terminal's settings before and after it. The
// script runs the program as a job of its own (set -m), as an interactive
// shell does: a stopped program is recorded ("suspended", the settings while
// stopped), the shell's modes are put back, and the program is brought back
// with fg once the test creates "resume".
class Pane {
 public:
  Pane(const std::string& name, int width, int height, const std::string& programLine) {
    dir_ = std::string(::testing::TempDir()) + "nus_tmux_" + name + "_" + std::to_string(getpid());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ + "/tmux.conf") << "set -g status off\n"
                                          "set -g default-terminal tmux-256color\n"
                                          "set -g remain-on-exit on\n";
    std::ofstream(dir_ + "/pane.sh")
        << "cd '" << dir_ << "'\n"
        << "ulimit -c 0\n"
        << "stty -a > before\n"
        << "stty -g > shell\n"
        // A job that dies of SIGINT would end a script too; this one goes on.
        << "trap : INT\n"
        << "set -m\n"
        << "sh -c 'echo $$ > pid; exec env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 "
        << programLine << "'\n"
        << "code=$?\n"
        << "while [ $code -ge 145 ] && [ $code -le 150 ]; do\n"
        << "  stty -a > settings; mv settings suspended\n"
        // What an interactive shell does when a job stops: its own modes back.
        << "  stty \"$(cat shell)\"\n"
        << "  until [ -e resume ]; do sleep 0.02; done\n"
        << "  rm -f resume suspended\n"
        << "  fg >/dev/null\n"
        << "  code=$?\n"
        << "done\n"
        << "echo $code > status\n"
        << "stty -a > after\n"
        << "exec sleep 600\n";
    tmux_ = "tmux -u -S '" + dir_ + "/sock' ";
    Run(tmux_ + "-f '" + dir_ + "/tmux.conf' new-session -d -x " + std::to_string(width) + " -y " +
        std::to_string(height) + " -s t \"bash '" + dir_ + "/pane.sh'\" 2>&1");
  }
  ~Pane() {
    Run(tmux_ + "kill-server 2>/dev/null");
    std::error_code ignored;  // a folder that cannot go is left to the system's clean-up
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Dir() const { return dir_; }
  std::string Show(const std::string& format) {
    return Trimmed(Run(tmux_ + "display -p -t t '" + format + "'"));
  }
  void Keys(const std::string& keys) { Run(tmux_ + "send-keys -t t " + keys); }
  std::vector<std::u32string> Capture() {
    return DecodeLines(Run(tmux_ + "capture-pane -p -N -t t"));
  }
  // The pane's rows with their attributes as escape sequences.
  std::string CaptureWithAttributes() { return Run(tmux_ + "capture-pane -p -e -t t"); }
  // True when some row of the pane holds the text.
  bool Shows(const std::u32string& text) {
    for (const auto& row : Capture())
      if (row.find(text) != std::u32string::npos) return true;
    return false;
  }
  std::string Settings() { return Run("stty -a -F " + Show("#{pane_tty}") + " 2>&1"); }
  bool Ended() { return !ReadFile(dir_ + "/after").empty(); }
  bool Suspended() { return !ReadFile(dir_ + "/suspended").empty(); }
  void Resume() { std::ofstream(dir_ + "/resume") << "\n"; }
  void Resize(int width, int height) {
    Run(tmux_ + "resize-window -t t -x " + std::to_string(width) + " -y " + std::to_string(height));
  }
  int Status() { return std::atoi(ReadFile(dir_ + "/status").c_str()); }
  pid_t Pid() { return static_cast<pid_t>(std::atoi(ReadFile(dir_ + "/pid").c_str())); }
  bool TakenOver() { return Show("#{alternate_on}") == "1"; }
  // The report's one key, no Enter. Keys that come while the report is
  // still being put up count as typed ahead and are dropped, so the key is
  // pressed again until the program has ended. False if it never does.
  bool PressUntilEnded(const std::string& key) {
    return WaitUntil([&] {
      Keys(key);
      return WaitUntil([&] { return Ended(); }, 1);
    });
  }

 private:
  std::string dir_;
  std::string tmux_;
};

// The settings of stty -a without the size, which a resize changes.
std::string WithoutSize(std::string settings) {
  const size_t rows = settings.find("rows ");
  const size_t end = settings.find("line = ");
  if (rows != std::string::npos && end != std::string::npos && end > rows)
    settings.erase(rows, end - rows);
  return settings;
}

// The terminal as the shell had it, and the program's hands off it.
void ExpectGivenBack(Pane& pane) {
  ASSERT_TRUE(WaitUntil([&] { return pane.Ended(); })) << "the program did not end";
  EXPECT_EQ(WithoutSize(ReadFile(pane.Dir() + "/after")),
            WithoutSize(ReadFile(pane.Dir() + "/before")));
  EXPECT_EQ(pane.Show("#{alternate_on}"), "0");
  EXPECT_EQ(pane.Show("#{cursor_flag}"), "1");
}

void ExpectRawWhileRunning(Pane& pane) {
  const std::string settings = pane.Settings();
  std::istringstream words(settings);
  std::vector<std::string> flags;
  for (std::string w; words >> w;) flags.push_back(w);
  for (const char* flag : {"-icanon", "-echo", "-isig", "-ixon"})
    EXPECT_NE(std::find(flags.begin(), flags.end(), flag), flags.end()) << flag << " in\n"
                                                                        << settings;
  EXPECT_EQ(pane.Show("#{cursor_flag}"), "0");
}

// Text rows of the pane against the replay's text view, the 80 x 60 cells
// standing at (top, left) of the pane: every cell where the replay has a
// character shows that character; where it has none (graphics or nothing),
// a blank or a block character. Around them the pane stays blank.
void ExpectSameText(const std::vector<std::u32string>& pane, const std::string& replayText,
                    int top = 0, int left = 0) {
  const std::vector<std::u32string> replay = DecodeLines(replayText);
  ASSERT_GE(replay.size(), 121u);
  ASSERT_GE(pane.size(), static_cast<size_t>(60 + top));
  for (size_t r = 0; r < pane.size(); ++r) {
    const std::u32string& row = pane[r];
    for (size_t c = 0; c < row.size(); ++c) {
      const bool inside = r >= static_cast<size_t>(top) && r < static_cast<size_t>(top + 60) &&
                          c >= static_cast<size_t>(left) && c < static_cast<size_t>(left + 80);
      if (!inside) {
        EXPECT_EQ(row[c], U' ') << "outside the screen: pane row " << r + 1 << " column " << c + 1;
      }
    }
  }
  int characters = 0;
  for (int r = 0; r < 60; ++r) {
    const std::u32string& colours = replay[static_cast<size_t>(61 + r)];
    std::u32string shown = pane[static_cast<size_t>(top + r)];
    shown.resize(static_cast<size_t>(left + 80), U' ');
    shown.erase(0, static_cast<size_t>(left));
    for (int c = 0; c < 80; ++c) {
      const char32_t got = shown[static_cast<size_t>(c)];
      if (colours[static_cast<size_t>(c)] != U'.') {
        ++characters;
        EXPECT_EQ(got, replay[static_cast<size_t>(r)][static_cast<size_t>(c)])
            << "row " << r + 1 << " column " << c + 1;
      } else {
        EXPECT_TRUE(got == U' ' || (got >= 0x2580 && got <= 0x259F))
            << "row " << r + 1 << " column " << c + 1 << ": " << static_cast<uint32_t>(got);
      }
    }
  }
  EXPECT_GT(characters, 500);
}

struct SizeCase {
  const char* name;
  int width, height;
  int top, left;                        // where the 80 x 60 cells stand
  int grownWidth = 0, grownHeight = 0;  // the terminal resized to this once the program runs
  const char* environment = "";         // set for the program only
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class TerminalSizeTest : public ::testing::TestWithParam<SizeCase> {};

bool RowHas(Pane& pane, int row, const std::u32string& text) {
  const auto rows = pane.Capture();
  return rows.size() > static_cast<size_t>(row) &&
         rows[static_cast<size_t>(row)].find(text) != std::u32string::npos;
}

TEST_P(TerminalSizeTest, SaleShowsTheReplaysTextAndEscGivesTheTerminalBack) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  const SizeCase& size = GetParam();
  Pane pane(size.name, size.width, size.height,
            std::string("env ") + size.environment + " " + PROGRAM);
  ASSERT_TRUE(WaitUntil([&] { return pane.TakenOver(); }))
      << "the program did not take the terminal";
  if (size.grownWidth) {
    pane.Resize(size.grownWidth, size.grownHeight);
    ASSERT_TRUE(WaitUntil([&] {
      return pane.Show("#{pane_width}x#{pane_height}") ==
             std::to_string(size.grownWidth) + "x" + std::to_string(size.grownHeight);
    }));
  }
  ExpectRawWhileRunning(pane);

  pane.Keys("x");  // ends the presentation (and is ignored on the work screen)
  ASSERT_TRUE(WaitUntil([&] { return RowHas(pane, size.top + 14, U"Importo"); }))
      << "no work screen";
  pane.Keys("1 2 5 0 Down 2 0 0 0");

  const std::string replayFile = pane.Dir() + "/replay.txt";
  const std::string script = "x1250{DOWN}2000{text " + replayFile + "}";
  ASSERT_EQ(std::system(("printf '%s' '" + script + "' | '" NUS_REPLAY "' - >/dev/null").c_str()),
            0);
  const std::string replay = ReadFile(replayFile);

  // The keys travel through tmux: wait for their last effect.
  EXPECT_TRUE(WaitUntil([&] { return RowHas(pane, size.top + 17, U"20.00"); }))
      << "B1 never showed 20.00";
  ExpectSameText(pane.Capture(), replay, size.top, size.left);

  pane.Keys("Escape");
  ExpectGivenBack(pane);
  EXPECT_EQ(pane.Status(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalSizeTest,
                         ::testing::Values(SizeCase{"exact", 80, 60, 0, 0},
                                           SizeCase{"larger", 100, 70, 5, 10},
                                           SizeCase{"one_more", 83, 63, 1, 1},
                                           SizeCase{"grown", 80, 60, 6, 11, 102, 72},
                                           // The terminal's own size decides, whatever the
                                           // environment says.
                                           SizeCase{.name = "lines_columns_larger",
                                                    .width = 100,
                                                    .height = 70,
                                                    .top = 5,
                                                    .left = 10,
                                                    .environment = "LINES=1000 COLUMNS=1000"},
                                           SizeCase{.name = "lines_columns_smaller",
                                                    .width = 100,
                                                    .height = 70,
                                                    .top = 5,
                                                    .left = 10,
                                                    .environment = "LINES=40 COLUMNS=60"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each way of ending it: a signal from outside, or keys typed (Ctrl+C,
// which raw mode delivers as a byte) that end it as that signal would.
struct SignalCase {
  const char* name;
  int signal;
  const char* keys = nullptr;  // typed instead of sending the signal
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class TerminalSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminalSignalTest, SignalGivesTheTerminalBack) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  Pane pane(GetParam().name, 80, 60, PROGRAM);
  ASSERT_TRUE(WaitUntil([&] { return pane.TakenOver(); }));
  pane.Keys("x");
  ASSERT_TRUE(WaitUntil([&] {
    return pane.Capture().size() > 15 &&
           pane.Capture()[14].find(U"Importo") != std::u32string::npos;
  }));
  ExpectRawWhileRunning(pane);
  ASSERT_GT(pane.Pid(), 0);
  if (GetParam().keys) {
    pane.Keys(GetParam().keys);
  } else {
    ASSERT_EQ(kill(pane.Pid(), GetParam().signal), 0);
  }
  ExpectGivenBack(pane);
  // It dies of the signal, so the shell sees why.
  EXPECT_EQ(pane.Status(), 128 + GetParam().signal);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TerminalSignalTest,
    ::testing::Values(SignalCase{"sigterm", SIGTERM}, SignalCase{"sighup", SIGHUP},
                      SignalCase{"sigint", SIGINT}, SignalCase{"sigsegv", SIGSEGV},
                      SignalCase{"ctrl_c", SIGINT, "C-c"}, SignalCase{"sigquit", SIGQUIT},
                      SignalCase{"ctrl_backslash", SIGQUIT, "'C-\\'"},
                      SignalCase{"sigpipe", SIGPIPE}, SignalCase{"sigusr1", SIGUSR1},
                      SignalCase{"sigusr2", SIGUSR2}, SignalCase{"sigalrm", SIGALRM},
                      SignalCase{"sigxcpu", SIGXCPU}, SignalCase{"sigxfsz", SIGXFSZ},
                      SignalCase{"sigsys", SIGSYS}, SignalCase{"sigtrap", SIGTRAP},
                      SignalCase{"sigvtalrm", SIGVTALRM}, SignalCase{"sigprof", SIGPROF},
                      SignalCase{"sigpoll", SIGPOLL}, SignalCase{"sigpwr", SIGPWR},
                      SignalCase{"sigrtmin", SIGRTMIN}, SignalCase{"sigrtmax", SIGRTMAX}),
    [](const auto& info) { return std::string(info.param.name); });

// Each way of stopping it: Ctrl+Z (a byte in raw mode), SIGTSTP from
// outside, both of which hand the terminal back while stopped, and SIGSTOP,
// which cannot be caught and so cannot hand anything back.
struct StopCase {
  const char* name;
  const char* keys;  // typed, or nullptr to send the signal
  int signal;
  bool handsBack;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class TerminalStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(TerminalStopTest, StopHandsTheTerminalBackAndReturnTakesItAgain) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  const StopCase& stop = GetParam();
  Pane pane(stop.name, 80, 60, PROGRAM);
  ASSERT_TRUE(WaitUntil([&] { return pane.TakenOver(); }));
  pane.Keys("x");
  ASSERT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"Importo"); }));
  pane.Keys("1 2 5 0");
  ASSERT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"12.50"); }));
  ASSERT_GT(pane.Pid(), 0);
  if (stop.keys) {
    pane.Keys(stop.keys);
  } else {
    ASSERT_EQ(kill(pane.Pid(), stop.signal), 0);
  }
  ASSERT_TRUE(WaitUntil([&] { return pane.Suspended(); })) << "the program did not stop";
  if (stop.handsBack) {
    EXPECT_EQ(ReadFile(pane.Dir() + "/suspended"), ReadFile(pane.Dir() + "/before"));
    EXPECT_EQ(pane.Show("#{alternate_on}"), "0");
    EXPECT_EQ(pane.Show("#{cursor_flag}"), "1");
    EXPECT_EQ(pane.Show("#{keypad_cursor_flag}"), "0");
  }
  EXPECT_FALSE(pane.Ended());

  pane.Resume();
  ASSERT_TRUE(WaitUntil([&] { return pane.TakenOver(); })) << "the terminal was not taken again";
  // Drawn anew: the amount typed before the stop is on view again, the
  // program's modes are back, and the keys work as before.
  EXPECT_TRUE(
      WaitUntil([&] { return RowHas(pane, 14, U"12.50") && RowHas(pane, 14, U"Importo"); }));
  EXPECT_TRUE(WaitUntil([&] { return pane.Settings().find(" -icanon ") != std::string::npos; }))
      << "the terminal's modes were not set again";
  ExpectRawWhileRunning(pane);
  pane.Keys("5");
  EXPECT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"125.05"); }))
      << "keys after the return are lost";
  pane.Keys("Escape");
  ExpectGivenBack(pane);
  EXPECT_EQ(pane.Status(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalStopTest,
                         ::testing::Values(StopCase{"ctrl_z", "C-z", 0, true},
                                           StopCase{"sigtstp", nullptr, SIGTSTP, true},
                                           StopCase{"sigstop", nullptr, SIGSTOP, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Terminals that cannot take the mode: too few cells, or no way to place
// the cursor, or no description at all. Each gets the report, unchanged, on
// the normal screen, and one line on standard error that says why.
struct RefusalCase {
  const char* name;
  int width, height;
  const char* environment;          // set for the program only
  std::vector<std::string> reason;  // the standard error line holds each of these
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TerminalRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Terminal descriptions that lack what the program needs, compiled for the
// test into a folder of its own: one with no cursor movement at all, one
// that moves the cursor but has neither colours nor reverse video nor bold.
std::string TestTerminfo() {
  const std::string dir =
      std::string(::testing::TempDir()) + "nus_terminfo_" + std::to_string(getpid());
  const std::string source = dir + ".src";
  std::ofstream(source) << "nocup|a terminal without cursor movement,\n"
                           "\tam, cols#80, lines#60,\n"
                           "\tbel=^G, cr=\\r, cud1=\\n, ind=\\n,\n"
                           "nomarks|a terminal without colours or attributes,\n"
                           "\tam, cols#80, lines#60,\n"
                           "\tbel=^G, clear=\\E[H\\E[J, cr=\\r, cub1=^H, cud1=\\n,\n"
                           "\tcup=\\E[%i%p1%d;%p2%dH, ind=\\n, home=\\E[H,\n";
  std::filesystem::remove_all(dir);
  // An empty answer tells the caller tic is missing or refused the entry.
  if (std::system(("tic -x -o '" + dir + "' '" + source + "' >/dev/null 2>&1").c_str()) != 0)
    return "";
  return dir;
}

TEST_P(TerminalRefusalTest, ReportOnTheNormalScreenAndTheReasonOnStandardError) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  const RefusalCase& refusal = GetParam();
  std::string environment = refusal.environment;
  const size_t mark = environment.find("@TERMINFO@");
  if (mark != std::string::npos) {
    const std::string terminfo = TestTerminfo();
    ASSERT_FALSE(terminfo.empty()) << "tic could not compile the test's terminal description";
    environment.replace(mark, 10, terminfo);
  }
  Pane pane(refusal.name, refusal.width, refusal.height,
            "env " + environment + " " + PROGRAM + " 2> err");
  auto reportShown = [&] {
    return pane.Shows(U"Illegal function call in module NUSTELIG at address");
  };
  ASSERT_TRUE(WaitUntil(reportShown));
  EXPECT_EQ(pane.Show("#{alternate_on}"), "0");
  bool hint = false;
  for (const auto& row : pane.Capture()) {
    hint = hint || row.find(U"Hit any key to return to system") == 0;
    for (const char32_t c : row) {
      EXPECT_FALSE(c >= 0x2580 && c <= 0x259F) << "block characters on the screen";
    }
  }
  EXPECT_TRUE(hint);
  EXPECT_FALSE(pane.Ended());
  EXPECT_TRUE(pane.PressUntilEnded("q"));
  ExpectGivenBack(pane);
  EXPECT_EQ(pane.Status(), 1);
  EXPECT_TRUE(reportShown()) << "the report must stay readable after the exit";

  const std::string why = ReadFile(pane.Dir() + "/err");
  EXPECT_EQ(why.rfind("nusteligon: ", 0), 0u) << why;
  EXPECT_EQ(std::count(why.begin(), why.end(), '\n'), 1) << why;
  EXPECT_EQ(why.back(), '\n');
  for (const std::string& part : refusal.reason)
    EXPECT_NE(why.find(part), std::string::npos) << part << " in " << why;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalRefusalTest,
    ::testing::Values(
        RefusalCase{
            "short", 80, 40, "", {"80 colonne per 40 righe", "almeno 80 colonne per 60 righe", "ingrandite la finestra", "carattere"}},
        RefusalCase{"narrow", 79, 60, "", {"79 colonne per 60 righe", "almeno 80 colonne per 60 righe"}},
        // A terminal that does not know its size (a serial line): curses can
        // only guess, so the line says how to tell the size.
        RefusalCase{"size_unknown",
                    80,
                    60,
                    "sh -c \"stty rows 0 cols 0 && exec \\\"\\$0\\\"\"",
                    {"non comunica la sua dimensione", "stty rows 60 cols 80"}},
        RefusalCase{"dumb", 80, 60, "TERM=dumb", {"\"dumb\"", "cursore"}},
        RefusalCase{
            "no_cursor", 80, 60, "TERMINFO=@TERMINFO@ TERM=nocup", {"\"nocup\"", "cursore"}},
        RefusalCase{"unknown", 80, 60, "TERM=no-such-terminal", {"\"no-such-terminal\"", "TERM"}},
        RefusalCase{"no_term", 80, 60, "-u TERM", {"TERM non è impostata", "TERM=xterm-256color"}},
        RefusalCase{"no_marks",
                    80,
                    60,
                    "TERMINFO=@TERMINFO@ TERM=nomarks",
                    {"\"nomarks\"", "colori", "video inverso", "grassetto"}},
        // A character set other than UTF-8 cannot show the blocks and the
        // accents; the reason names the variable that decides it.
        RefusalCase{"lang_c",
                    80,
                    60,
                    "LC_ALL= LANG=C",
                    {"localizzazione \"C\" (variabile LANG) non usa la codifica UTF-8",
                     "avviate il programma con il comando LANG=C.UTF-8 nusteligon"}},
        RefusalCase{"lc_all_c",
                    80,
                    60,
                    "LC_ALL=C",
                    {"(variabile LC_ALL) non usa la codifica UTF-8",
                     "avviate il programma con il comando LC_ALL=C.UTF-8 nusteligon"}},
        // No variable chooses a locale (a service manager's environment):
        // the line says so rather than name a variable that is not there.
        RefusalCase{"no_locale",
                    80,
                    60,
                    "-u LC_ALL -u LC_CTYPE -u LANG",
                    {"le variabili LC_ALL, LC_CTYPE e LANG non sono impostate",
                     "la localizzazione di base, \"C\", non usa la codifica UTF-8",
                     "avviate il programma con il comando LANG=C.UTF-8 nusteligon"}},
        // A UTF-8 locale this system lacks (a remote login's, often): the
        // terminal may well take UTF-8, so the reason is the missing locale.
        RefusalCase{"locale_missing",
                    80,
                    60,
                    "LC_ALL= LC_CTYPE= LANG=xx_YY.UTF-8",
                    {"\"xx_YY.UTF-8\"", "non è installata",
                     "avviate il programma con il comando LANG=C.UTF-8 nusteligon"}},
        // The user's bytes are shown escaped, never sent to the terminal.
        RefusalCase{"escape_in_term",
                    80,
                    60,
                    "TERM=\"$(printf \"no\\033]0;X\\007\")\"",
                    {"\"no\\x1b]0;X\\x07\"", "TERM"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys from a file, the screen on the terminal: the end of the file ends
// the program, and the terminal's Ctrl+C still does (it is no key here, so
// the terminal keeps it as its signal key).
struct RedirectedCase {
  const char* name;
  const char* terminalKeys;  // typed on the terminal, or nullptr to end the file
  int status;
};
void PrintTo(const RedirectedCase& c, std::ostream* os) { *os << c.name; }

class TerminalRedirectedTest : public ::testing::TestWithParam<RedirectedCase> {};

TEST_P(TerminalRedirectedTest, RedirectedKeysStillShowOnTheTerminal) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  const RedirectedCase& way = GetParam();
  const std::string fifo =
      std::string(::testing::TempDir()) + "nus_tmux_keys_" + way.name + std::to_string(getpid());
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Pane pane(std::string("redirected_") + way.name, 80, 60, std::string(PROGRAM) + " < " + fifo);
  const int writer = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "x1250", 5), 5);
  const bool shown = WaitUntil([&] { return RowHas(pane, 14, U"12.50"); });
  EXPECT_TRUE(shown) << "the file's keys did not reach the work screen";
  EXPECT_TRUE(pane.TakenOver());
  if (way.terminalKeys) {
    pane.Keys(way.terminalKeys);
  } else {
    close(writer);  // the end of the input ends the program
  }
  ExpectGivenBack(pane);
  EXPECT_EQ(pane.Status(), way.status);
  if (way.terminalKeys) close(writer);
  unlink(fifo.c_str());
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalRedirectedTest,
                         ::testing::Values(RedirectedCase{"end_of_input", nullptr, 0},
                                           RedirectedCase{"ctrl_c", "C-c", 128 + SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// The attributes of each cell of one row of capture-pane -e: which cells
// are bold and which in reverse video.
struct CellMarks {
  std::u32string text;
  std::vector<bool> bold, reverse;
};
CellMarks MarksOfRow(const std::string& row) {
  CellMarks marks;
  bool bold = false, reverse = false;
  std::string plain;
  auto flush = [&] {
    const std::vector<std::u32string> decoded = DecodeLines(plain);
    for (const char32_t c : decoded[0]) {
      marks.text.push_back(c);
      marks.bold.push_back(bold);
      marks.reverse.push_back(reverse);
    }
    plain.clear();
  };
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i] != '\033' || i + 1 >= row.size() || row[i + 1] != '[') {
      plain.push_back(row[i]);
      continue;
    }
    flush();
    const size_t end = row.find_first_of("ABCDEFGHJKSTfhlmnsu", i + 2);
    if (end == std::string::npos) break;
    if (row[end] == 'm') {
      std::vector<int> codes;
      std::istringstream params(row.substr(i + 2, end - i - 2));
      for (std::string p; std::getline(params, p, ';');)
        codes.push_back(p.empty() ? 0 : std::atoi(p.c_str()));
      if (codes.empty()) codes.push_back(0);
      for (size_t k = 0; k < codes.size(); ++k) {
        const int code = codes[k];
        if (code == 0) bold = reverse = false;
        if (code == 1) bold = true;
        if (code == 22) bold = false;
        if (code == 7) reverse = true;
        if (code == 27) reverse = false;
        // Colour codes carry their own numbers (38;5;n and 38;2;r;g;b).
        if ((code == 38 || code == 48 || code == 58) && k + 1 < codes.size())
          k += codes[k + 1] == 5 ? 2 : codes[k + 1] == 2 ? 4 : 0;
      }
    }
    i = end;
  }
  flush();
  return marks;
}

// Terminal types with and without colours and an alternate screen: a
// terminal without colours marks the field being typed into in reverse
// video and the other fields in bold, and every terminal is handed back
// without the program's last screen on it.
struct KindCase {
  const char* name;
  const char* term;  // TERM for the program
  bool monochrome;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class TerminalKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(TerminalKindTest, FieldsMarkedAndNothingLeftBehind) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  const KindCase& kind = GetParam();
  Pane pane(std::string("kind_") + kind.name, 80, 60,
            std::string("env TERM=") + kind.term + " " + PROGRAM);
  // Without an alternate screen there is no sign of the take-over but the
  // picture: x until the work screen shows (x does nothing there).
  ASSERT_TRUE(WaitUntil([&] {
    pane.Keys("x");
    return WaitUntil([&] { return RowHas(pane, 14, U"Importo"); }, 0.5);
  })) << "no work screen";
  pane.Keys("1 2 5 0 Down 2");
  ASSERT_TRUE(WaitUntil([&] { return RowHas(pane, 17, U"0.02"); })) << "B1 never showed 0.02";
  if (kind.monochrome) {
    const std::string shown = pane.CaptureWithAttributes();
    std::vector<std::string> rows;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_GT(rows.size(), 17u);
    auto expectMarked = [&](int row, const std::u32string& text, bool bold, bool reverse) {
      const CellMarks marks = MarksOfRow(rows[static_cast<size_t>(row)]);
      const size_t at = marks.text.find(text);
      ASSERT_NE(at, std::u32string::npos) << "row " << row + 1;
      for (size_t c = at; c < at + text.size(); ++c) {
        EXPECT_EQ(marks.reverse[c], reverse) << "reverse, row " << row + 1 << " column " << c + 1;
        if (!reverse) {
          EXPECT_EQ(marks.bold[c], bold) << "bold, row " << row + 1 << " column " << c + 1;
        }
      }
    };
    expectMarked(17, U"0.02", false, true);      // B1 euro: being typed into
    expectMarked(14, U"12.50", true, false);     // A euro: editable
    expectMarked(14, U"Importo", false, false);  // a label
  }
  pane.Keys("Escape");
  ExpectGivenBack(pane);
  EXPECT_EQ(pane.Status(), 0);
  for (const auto& row : pane.Capture()) {
    EXPECT_EQ(row.find(U"Importo"), std::u32string::npos) << "the last screen stayed behind";
    for (const char32_t c : row)
      EXPECT_FALSE(c >= 0x2580 && c <= 0x259F) << "block characters left";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TerminalKindTest,
                         ::testing::Values(KindCase{"colour", "tmux-256color", false},
                                           KindCase{"vt100", "vt100", true},
                                           KindCase{"xterm_mono", "xterm-mono", true},
                                           KindCase{"linux", "linux", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The report's one-key wait where standard output is not the terminal the
// key comes from, and over a stop: the prompt is on the keyboard's terminal,
// one key ends it without Enter, and while stopped the terminal has its own
// modes.
struct ReportWaitCase {
  const char* name;
  const char* environment;  // set for the program only
  const char* arguments;    // after the program, in the pane's shell
  bool toFile;              // the report goes to out.txt
  bool stop;                // Ctrl+Z and fg while the report waits
};
void PrintTo(const ReportWaitCase& c, std::ostream* os) { *os << c.name; }

class ReportWaitTest : public ::testing::TestWithParam<ReportWaitCase> {};

TEST_P(ReportWaitTest, PromptOnTheKeyboardsTerminalAndOneKeyEndsIt) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  const ReportWaitCase& wait = GetParam();
  Pane pane(std::string("report_") + wait.name, 80, 60,
            std::string("env ") + wait.environment + " " + PROGRAM + " " + wait.arguments);
  auto promptShown = [&] { return pane.Shows(U"Hit any key to return to system"); };
  auto reportWritten = [&] {
    return wait.toFile ? ReadFile(pane.Dir() + "/out.txt").find("Hit any key") != std::string::npos
                       : promptShown();
  };
  ASSERT_TRUE(WaitUntil(reportWritten)) << "no report";
  EXPECT_TRUE(WaitUntil(promptShown)) << "the prompt is not on the terminal";
  if (wait.stop) {
    // Let the report's key wait start before the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pane.Keys("C-z");
    ASSERT_TRUE(WaitUntil([&] { return pane.Suspended(); })) << "the program did not stop";
    EXPECT_EQ(ReadFile(pane.Dir() + "/suspended"), ReadFile(pane.Dir() + "/before"))
        << "the terminal's modes while stopped";
    pane.Resume();
    EXPECT_TRUE(WaitUntil([&] { return pane.Settings().find(" -icanon ") != std::string::npos; }))
        << "the one-key mode was not set again";
  }
  EXPECT_FALSE(pane.Ended());
  EXPECT_TRUE(pane.PressUntilEnded("q")) << "one key did not end the wait";
  ExpectGivenBack(pane);
  EXPECT_EQ(pane.Status(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReportWaitTest,
    ::testing::Values(ReportWaitCase{"terminal_to_file", "", "--terminal > out.txt 2> err", true,
                                     false},
                      ReportWaitCase{"to_file", "", "> out.txt 2> err", true, false},
                      ReportWaitCase{"to_file_stopped", "", "> out.txt 2> err", true, true},
                      // The terminal host's report, on its own terminal.
                      ReportWaitCase{"refused_stopped", "TERM=dumb", "2> err", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The scheduler's state of a process's main thread: 'S' while it waits in
// a call that sleeps, 'R' while it runs or is ready to.
char ProcessState(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t name = stat.rfind(')');
  return name != std::string::npos && name + 2 < stat.size() ? stat[name + 2] : '?';
}

// The presentation rests between its frames: looked at again and again, it
// is found asleep most of the time. That holds however busy the machine is
// (a program that waits is asleep, whoever else runs), where CPU time
// against a busy loop of the test's own did not; a frame wait that returned
// at once would find it running or ready to run at every look.
TEST(TerminalPresentation, RestsBetweenFrames) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  Pane pane("presentation_rest", 80, 60, PROGRAM);
  ASSERT_TRUE(WaitUntil([&] { return pane.TakenOver(); }));
  ASSERT_GT(pane.Pid(), 0);
  constexpr int LOOKS = 200;
  int asleep = 0, looked = 0;
  for (int i = 0; i < LOOKS; ++i) {
    const char state = ProcessState(pane.Pid());
    if (state == '?') break;
    looked += 1;
    asleep += state == 'S' ? 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
  }
  EXPECT_FALSE(pane.Ended()) << "the presentation ended by itself";
  ASSERT_EQ(looked, LOOKS);
  RecordProperty("asleep_of_200", asleep);
  EXPECT_GE(asleep, LOOKS / 4) << "asleep at " << asleep << " of " << LOOKS << " looks";
  pane.Keys("x");
  ASSERT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"Importo"); }));
  pane.Keys("Escape");
  ExpectGivenBack(pane);
}

// ESC is ESC even when the next key follows soon after: only ESC and a key
// that arrive together (a terminal's Alt prefix) are Alt with that key. Half
// a second apart, as a hurried user types, the program must end on the ESC.
TEST(TerminalEscape, EndsEvenWhenAnotherKeyFollowsSoon) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  Pane pane("escape_then_key", 80, 60, PROGRAM);
  ASSERT_TRUE(WaitUntil([&] { return pane.TakenOver(); }));
  pane.Keys("x");
  ASSERT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"Importo"); }));
  pane.Keys("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  pane.Keys("1");
  ExpectGivenBack(pane);
  EXPECT_EQ(pane.Status(), 0);
}

// Sequences the terminal's description does not name reach the host as ESC,
// "[" and the rest: another terminal type's F1, a paste's opening bracket, a
// focus report. None may end the program as ESC would, nor type its digits;
// the arrows of a terminal in its normal cursor mode move as arrows.
TEST(TerminalSequences, UnknownOnesAreDroppedAndNormalModeArrowsMove) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  Pane pane("unknown_sequences", 80, 60, PROGRAM);
  ASSERT_TRUE(WaitUntil([&] { return pane.TakenOver(); }));
  pane.Keys("x");
  ASSERT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"Importo"); }));
  pane.Keys("1 2 5 0");
  pane.Keys("-H 1b 5b 31 31 7e");     // ESC [ 1 1 ~
  pane.Keys("-H 1b 5b 32 30 30 7e");  // ESC [ 2 0 0 ~
  pane.Keys("-H 1b 5b 49");           // ESC [ I
  pane.Keys("-H 1b 5b 42");           // ESC [ B
  pane.Keys("2 0 0 0");
  EXPECT_TRUE(WaitUntil([&] { return RowHas(pane, 17, U"20.00"); }))
      << "B1 never showed 20.00; the program " << (pane.Ended() ? "ended" : "runs");
  EXPECT_TRUE(RowHas(pane, 14, U"12.50")) << "a sequence's digits were typed into A";
  pane.Keys("Escape");
  ExpectGivenBack(pane);
  EXPECT_EQ(pane.Status(), 0);
}

// Keys that come faster than the program takes them wait in its type-ahead
// buffer of 15; the PC beeps for each key a full buffer loses, and so must
// the terminal (tmux marks the window of a detached session that rang).
// The keys are ones the program ignores, which never beep of themselves.
TEST(TerminalTypeAhead, KeyLostToAFullBufferBeeps) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  Pane pane("type_ahead_full", 80, 60, PROGRAM);
  ASSERT_TRUE(WaitUntil([&] { return pane.TakenOver(); }));
  pane.Keys("x");
  ASSERT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"Importo"); }));
  ASSERT_EQ(pane.Show("#{window_bell_flag}"), "0") << "a beep before any key was lost";
  // Twenty at once, in one write to the terminal: five more than the buffer.
  pane.Keys("-l xxxxxxxxxxxxxxxxxxxx");
  EXPECT_TRUE(WaitUntil([&] { return pane.Show("#{window_bell_flag}") == "1"; }, 10))
      << "no beep for the keys lost";
  pane.Keys("Escape");
  ExpectGivenBack(pane);
  EXPECT_EQ(pane.Status(), 0);
}

// Keys from another terminal than the screen's (nusteligon < /dev/pts/K):
// that terminal takes one key at a time too, no Enter, no echo, while the
// program runs, and has its own mode back at the end.
TEST(TerminalKeysElsewhere, OtherTerminalTakesOneKeyAtATime) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  Pane keys("keys_elsewhere_keyboard", 80, 24, "sleep 600");
  std::string tty;
  ASSERT_TRUE(WaitUntil([&] { return !(tty = keys.Show("#{pane_tty}")).empty(); }));
  ASSERT_TRUE(WaitUntil([&] { return !ReadFile(keys.Dir() + "/pid").empty(); }));
  const std::string before = ::Run("stty -g -F " + tty);
  Pane pane("keys_elsewhere", 80, 60, std::string(PROGRAM) + " < " + tty);
  ASSERT_TRUE(WaitUntil([&] { return pane.TakenOver(); }));
  keys.Keys("x");
  ASSERT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"Importo"); }))
      << "the key from the other terminal did not end the presentation";
  const std::string settings = ::Run("stty -a -F " + tty);
  for (const char* flag : {" -icanon ", " -echo "})
    EXPECT_NE(settings.find(flag), std::string::npos) << flag << " in\n" << settings;
  keys.Keys("1 2 5 0");
  EXPECT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"12.50"); }))
      << "keys from the other terminal wait for Enter";
  keys.Keys("Escape");
  ASSERT_TRUE(WaitUntil([&] { return pane.Ended(); })) << "ESC did not end the program";
  EXPECT_EQ(pane.Status(), 0);
  EXPECT_EQ(::Run("stty -g -F " + tty), before) << "the keys' terminal was not put back";
}

#ifdef NUS_SLOW_LINK
// Over a line of 9600 baud (960 bytes a second) whose buffers take whatever
// is written, as a remote login's do: the idle work screen alone (the
// flashing address) would outrun the line, and a key's effect would come out
// behind everything queued before it, later and later. A digit typed on the
// work screen must show within a few seconds (a tenth of a second, in fact,
// once the line is not behind), where it took most of a minute.
TEST(TerminalSlowLink, DigitShowsSoonAt9600Baud) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  Pane pane("slow_link", 80, 60, std::string("'" NUS_SLOW_LINK "' 960 ") + PROGRAM);
  ASSERT_TRUE(WaitUntil([&] { return pane.TakenOver(); }, 60));
  pane.Keys("x");
  // The whole work screen has to cross the line first: 20 s or so.
  ASSERT_TRUE(WaitUntil(
      [&] { return RowHas(pane, 14, U"Importo") && RowHas(pane, 33, U"nusteligon.example"); },
      180))
      << "no work screen";
  // Some seconds of the idle screen, which used to pile up on the line.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  pane.Keys("7");
  EXPECT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"0.07"); }, 10))
      << "the digit did not show within 10 s";
  pane.Keys("8");
  EXPECT_TRUE(WaitUntil([&] { return RowHas(pane, 14, U"0.78"); }, 10))
      << "the second digit did not show within 10 s";
  pane.Keys("Escape");
  ExpectGivenBack(pane);
  EXPECT_EQ(pane.Status(), 0);
}
#endif

}  // namespace
#endif
