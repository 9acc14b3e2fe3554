// The real program's answers on the command line: bad options end with the
// usage and status 2 before any display is touched; a host that cannot
// start gives the fatal report on standard output exactly as ever, one line
// on standard error saying why, and status 1; the report's key wait in a
// terminal takes one key, without Enter, and gives the terminal back.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

constexpr char REPORT[] =
    "\nIllegal function call in module NUSTELIG at address 0002:0007\n\nHit any key to return to system\n";

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nus-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  struct Outcome {
    int status;
    std::string out, err;
  };

  // Runs the program with no desktop, standard input /dev/null and its two
  // outputs in files; env is put before it (for example "DISPLAY=:0").
  Outcome Run(const std::string& args, const std::string& env = "", const std::string& out = "") {
    const std::string outPath = out.empty() ? dir_ + "/out" : out;
    // A sanitizer build's leak checker keeps its list of suppressions to
    // itself: standard error is the program's.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY LSAN_OPTIONS=\"${LSAN_OPTIONS:-}:print_suppressions=0\" " +
        env + " '" NUS_PROGRAM "' " + args + " </dev/null >" + outPath + " 2>" + dir_ + "/err";
    const int raw = std::system(command.c_str());
    Outcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), "", ReadFile(dir_ + "/err")};
    if (out.empty()) o.out = ReadFile(outPath);
    return o;
  }

  std::string dir_;
};

// One line on standard error, "nusteligon: " and the reason.
void ExpectReasonLine(const std::string& err, const std::string& mentions,
                      const std::string& what) {
  EXPECT_EQ(err.rfind("nusteligon: ", 0), 0u) << what << ": " << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << what << ": " << err;
  EXPECT_NE(err.find(mentions), std::string::npos) << what << ": " << err;
}

TEST_F(ProgramRun, MalformedCommandLinesGetTheUsageAndStatus2) {
  struct Case {
    const char* args;
    const char* says;
  };
  for (const Case& c : {
           Case{"--bogus", "opzione non riconosciuta: --bogus"},
           Case{"-x", "opzione non riconosciuta: -x"},
           Case{"--scale 0", "--scale richiede un numero intero da 1 a 8, non \"0\""},
           Case{"--scale", "manca il valore di --scale"},
           Case{"--scale=abc", "--scale richiede un numero intero da 1 a 8, non \"abc\""},
           Case{"extra", "argomento non previsto: extra"},
           Case{"--window --terminal", "--window e --terminal si escludono a vicenda"},
           Case{"--terminal --fullscreen",
                "--fullscreen riguarda solo la finestra e non si usa con --terminal"},
           Case{"--help=yes", "--help non accetta valori"},
       }) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 2) << c.args;
    // Nothing on standard output: no report, so no host was started.
    EXPECT_EQ(o.out, "") << c.args;
    // One line on what is wrong, then the usage and where to read more.
    EXPECT_EQ(o.err.rfind(std::string("nusteligon: ") + c.says + "\nUso: nusteligon [", 0), 0u)
        << c.args << ": " << o.err;
    const std::string pointer = "\nPer l'elenco delle opzioni: nusteligon --help\n";
    EXPECT_EQ(o.err.size() - std::min(o.err.size(), pointer.size()), o.err.rfind(pointer))
        << c.args << ": " << o.err;
  }
}

TEST_F(ProgramRun, HelpAndVersionOnStandardOutput) {
  Outcome o = Run("--help");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out.rfind("Uso: nusteligon [", 0), 0u) << o.out;
  for (const char* option : {"  --window ", "  --terminal ", "  --fullscreen ", "  --scale N ",
                             "  --integer ", "  --mute ", "  -h, --help ", "  -V, --version "})
    EXPECT_NE(o.out.find(option), std::string::npos) << option;
  EXPECT_EQ(o.err, "");
  o = Run("--version");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "nusteligon " NUS_VERSION "\n");
  EXPECT_EQ(o.err, "");
  o = Run("-V");
  EXPECT_EQ(o.out, "nusteligon " NUS_VERSION "\n");
  o = Run("-h");
  EXPECT_EQ(o.out.rfind("Uso: nusteligon [", 0), 0u) << o.out;
  // An output that cannot be written is a failure, not a silent success,
  // and it says why.
  for (const char* args : {"--version", "--help"}) {
    o = Run(args, "", "/dev/full");
    EXPECT_EQ(o.status, 1) << args;
    EXPECT_EQ(o.err,
              "nusteligon: impossibile scrivere sull'uscita standard: spazio esaurito sul "
              "dispositivo\n")
        << args;
  }
}

// The options a --help lists: each line that starts with blanks and a dash,
// as "-h, --help" or "--scale N", gives its long name and its value's name.
struct ListedOption {
  std::string shortName, longName, value;
};
std::vector<ListedOption> OptionsListed(const std::string& help) {
  std::vector<ListedOption> found;
  std::istringstream lines(help);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t dash = line.find_first_not_of(' ');
    if (dash == 0 || dash == std::string::npos || line[dash] != '-') continue;
    std::istringstream words(line.substr(dash));
    ListedOption o;
    std::string word;
    words >> word;
    if (word.size() == 3 && word[2] == ',') {  // "-h,"
      o.shortName = word.substr(0, 2);
      words >> word;
    }
    o.longName = word;
    if (words >> word && !word.empty() && std::isupper(static_cast<unsigned char>(word[0])))
      o.value = word;
    found.push_back(o);
  }
  return found;
}

// A name as a man page source writes it: every '-' as "\-".
std::string AsInManPage(const std::string& name) {
  std::string out;
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// A line after ".TP" that names the option as a whole word.
bool OnATagLine(const std::string& section, const std::string& name) {
  std::istringstream lines(section);
  std::string line, previous;
  while (std::getline(lines, line)) {
    if (previous == ".TP") {
      for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
        const size_t end = at + name.size();
        const bool startsWord = at > 0 && line[at - 1] == ' ';
        const bool endsWord = end == line.size() || line[end] == ' ';
        if (startsWord && endsWord) return true;
      }
    }
    previous = line;
  }
  return false;
}

// Each program's --help says what it takes, and its man page says the same:
// every option listed in the one is in the other, and does what it is for.
TEST_F(ProgramRun, EveryOptionInTheHelpIsInTheManPageAndWorks) {
  const struct {
    const char* program;
    const char* manPage;
    size_t atLeast;
  } programs[] = {{NUS_PROGRAM, NUS_SOURCE_DIR "/dist/nusteligon.1.in", 7},
                  {NUS_REPLAY, NUS_SOURCE_DIR "/dist/nusteligon-replay.1.in", 3}};
  for (const auto& p : programs) {
    const std::string help = dir_ + "/help";
    ASSERT_EQ(std::system(("'" + std::string(p.program) + "' --help >" + help).c_str()), 0);
    const std::string manPage = ReadFile(p.manPage);
    ASSERT_FALSE(manPage.empty()) << p.manPage;
    const size_t from = manPage.find("\n.SH OPTIONS\n");
    ASSERT_NE(from, std::string::npos) << p.manPage;
    const std::string options = manPage.substr(from, manPage.find("\n.SH ", from + 1) - from);
    const std::vector<ListedOption> listed = OptionsListed(ReadFile(help));
    EXPECT_GE(listed.size(), p.atLeast) << p.program;
    for (const ListedOption& o : listed) {
      const std::string what = std::string(p.program) + " " + o.longName;
      // In the man page's section OPTIONS, on a paragraph's tag line.
      EXPECT_TRUE(OnATagLine(options, AsInManPage(o.longName))) << what;
      if (!o.shortName.empty()) {
        EXPECT_TRUE(OnATagLine(options, AsInManPage(o.shortName))) << what;
      }
      // Accepted, by both of its names: never a usage error. The program is
      // run without a display, so a host option ends in its report (1).
      std::vector<std::string> spellings = {o.longName};
      if (!o.shortName.empty()) spellings.push_back(o.shortName);
      for (const std::string& name : spellings) {
        std::string args = name;
        if (!o.value.empty()) args += " 2";
        if (o.longName == "--") args += " /dev/null";
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(p.program) +
                                    "' " + args + " </dev/null >/dev/null 2>" + dir_ + "/err";
        const int raw = std::system(command.c_str());
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        EXPECT_TRUE(status == 0 || (p.program == std::string(NUS_PROGRAM) && status == 1))
            << what << " as " << args << ": status " << status << ": " << ReadFile(dir_ + "/err");
      }
    }
  }
}

// Bytes the user gave reach standard error escaped: nothing below 32 but
// the line's end (the program's own Italian is UTF-8, so bytes above 127 pass).
bool NoControlBytes(const std::string& text) {
  for (char c : text)
    if (c != '\n' && static_cast<unsigned char>(c) < 32) return false;
  return true;
}

TEST_F(ProgramRun, ControlBytesTheUserGaveAreEscaped) {
  const struct {
    const char* args;
    const char* env;
    const char* line;  // the first line of standard error, or a part of it
  } cases[] = {
      {"\"$(printf '%s\\003' -)\"", "", "nusteligon: opzione non riconosciuta: -\\x03\n"},
      {"\"$(printf '%s\\001' -)\"", "", "nusteligon: opzione non riconosciuta: -\\x01\n"},
      {"\"$(printf '%s\\033[31m' --scale=)\"", "", "non \"\\x1b[31m\"\n"},
      {"\"$(printf 'x\\033]0;X\\007')\"", "", "argomento non previsto: x\\x1b]0;X\\x07\n"},
      {"--window", "DISPLAY=\"$(printf ':\\0339')\"", "DISPLAY=:\\x1b9 non risponde"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(c.args, c.env);
    EXPECT_NE(o.err.find(c.line), std::string::npos) << c.args << ": " << o.err;
    EXPECT_TRUE(NoControlBytes(o.err)) << c.args << ": " << o.err;
  }
}

TEST_F(ProgramRun, AHostThatCannotStartSaysWhy) {
  const struct {
    const char* args;
    const char* env;
    const char* mentions;
  } cases[] = {
      {"", "", "DISPLAY"},                             // no desktop and no terminal
      {"--mute", "", "terminale"},                     // the same, with an option
      {"--window", "", "WAYLAND_DISPLAY"},             // a window asked for, no desktop named
      {"--window", "DISPLAY=:65000", "finestra"},      // a desktop named that is not there
      {"--terminal", "", "terminale"},                 // standard output is a file
      {"--terminal", "DISPLAY=:65000", "--terminal"},  // no fall back to the window
      // An empty SDL_VIDEODRIVER is no choice of driver: the display is to blame.
      {"", "SDL_VIDEODRIVER= DISPLAY=:65000", "DISPLAY=:65000 non risponde"},
      // Without XDG_RUNTIME_DIR the program says so, and libwayland does not.
      {"--window", "XDG_RUNTIME_DIR= WAYLAND_DISPLAY=wayland-65000", "XDG_RUNTIME_DIR"},
  };
  for (const auto& c : cases) {
    const std::string what = std::string("[") + c.args + "] " + c.env;
    const Outcome o = Run(c.args, c.env);
    EXPECT_EQ(o.status, 1) << what;
    EXPECT_EQ(o.out, REPORT) << what;
    ExpectReasonLine(o.err, c.mentions, what);
    EXPECT_EQ(o.err.find("offscreen"), std::string::npos) << what << ": " << o.err;
  }
}

// tmux with a socket of its own, one pane of a plain shell.
class Tmux {
 public:
  // A socket of its own for each server: one just killed may still hold its.
  Tmux(const std::string& dir, int n) : socket_(dir + "/tmux" + std::to_string(n)) {}
  ~Tmux() { Command("kill-server"); }
  int Command(const std::string& args) {
    return std::system(("tmux -S '" + socket_ + "' " + args + " >/dev/null 2>&1").c_str());
  }
  // True once the pane's terminal has left line mode.
  bool KeyMode() {
    const std::string tty = "$(tmux -S '" + socket_ + "' display -p '#{pane_tty}')";
    return std::system(("stty -a -F " + tty + " 2>/dev/null | grep -q -- -icanon").c_str()) == 0;
  }

 private:
  std::string socket_;
};

bool WaitFor(const std::string& path, const std::string& text, double seconds = 15) {
  return WaitUntil([&] { return ReadFile(path).find(text) != std::string::npos; }, seconds);
}

TEST_F(ProgramRun, ReportTakesOneKeyInATerminalAndGivesItBack) {
  if (const std::string why = nus::test::WhyNoTmux(); !why.empty()) GTEST_SKIP() << why;
  // Standard output into a file, keys from the terminal: the report's wait
  // must end on one key, no Enter, and with a signal too.
  const struct {
    const char* name;
    const char* send;    // tmux send-keys arguments
    const char* status;  // as the shell prints it
  } cases[] = {
      {"one key", "x", "1"},
      {"an arrow's three bytes", "Up", "1"},
      {"SIGTERM", nullptr, "143"},
  };
  int n = 0;
  for (const auto& c : cases) {
    Tmux tmux(dir_, ++n);
    const std::string script = dir_ + "/run.sh";
    std::ofstream(script) << "stty -a >" << dir_ << "/before\n"
                          << "bash -c 'echo $$ >" << dir_
                          << "/pid; exec env -u DISPLAY -u WAYLAND_DISPLAY \"" NUS_PROGRAM "\"' >"
                          << dir_ << "/out 2>/dev/null\n"
                          << "echo \"status $?\" >" << dir_ << "/status\n"
                          << "stty -a >" << dir_ << "/after\n"
                          << "sleep 30\n";
    ASSERT_EQ(tmux.Command("new-session -d -x 80 -y 24 'bash " + script + "'"), 0);
    ASSERT_TRUE(WaitFor(dir_ + "/out", "Hit any key")) << c.name;
    // Keys typed before the wait begins are discarded: the key goes once
    // the terminal has left line mode.
    ASSERT_TRUE(WaitUntil([&] { return tmux.KeyMode(); }))
        << c.name << ": the terminal stayed in line mode";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Nothing ends it before a key comes.
    EXPECT_EQ(ReadFile(dir_ + "/status"), "") << c.name;
    if (c.send) {
      tmux.Command(std::string("send-keys ") + c.send);
    } else {
      const pid_t pid = static_cast<pid_t>(std::atol(ReadFile(dir_ + "/pid").c_str()));
      ASSERT_GT(pid, 0) << c.name;
      ASSERT_EQ(kill(pid, SIGTERM), 0) << c.name;
    }
    ASSERT_TRUE(WaitFor(dir_ + "/status", "status"))
        << c.name << ": the key did not end the report";
    EXPECT_EQ(ReadFile(dir_ + "/status"), std::string("status ") + c.status + "\n") << c.name;
    ASSERT_TRUE(WaitFor(dir_ + "/after", "speed")) << c.name;
    EXPECT_EQ(ReadFile(dir_ + "/after"), ReadFile(dir_ + "/before"))
        << c.name << ": terminal settings changed";
    std::remove((dir_ + "/status").c_str());
    std::remove((dir_ + "/after").c_str());
    std::remove((dir_ + "/out").c_str());
  }
}

}  // namespace
