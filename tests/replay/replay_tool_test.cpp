// The replay tool as a user meets it: options, scripts it cannot read or
// must refuse, capture targets that are not what they seem, and output that
// cannot be written. Each case runs the real program in a scratch folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "replay/replay_script.h"

namespace nus {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Spit(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

struct ToolRun {
  int status = -1;  // exit status; -1 if it did not end by itself
  std::string out, err;
};

// Starts the tool in dir with the given arguments; standard input from
// stdinPath, standard output to stdoutPath (a file in dir when empty); files
// it writes limited to fileSizeLimit bytes when that is not 0 (a full disk
// that needs no privileges to make).
pid_t StartTool(const fs::path& dir, const std::vector<std::string>& args,
                const std::string& stdinPath, const std::string& stdoutPath,
                rlim_t fileSizeLimit = 0) {
  const fs::path outFile = dir / ".out", errFile = dir / ".err";
  const std::string out = stdoutPath.empty() ? outFile.string() : stdoutPath;
  std::vector<std::string> argv = {NUS_REPLAY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    const int in = open(stdinPath.c_str(), O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0) _exit(121);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    if (fileSizeLimit != 0) {
      // As a shell's ulimit -f sets it: SIGXFSZ keeps its default action,
      // which the tool must not let end it without a word.
      signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(123);
    }
    execv(cargv[0], cargv.data());
    _exit(122);
  }
  return pid;
}

// Runs the tool to its end, as StartTool starts it.
ToolRun RunTool(const fs::path& dir, const std::vector<std::string>& args,
                const std::string& stdinPath, const std::string& stdoutPath,
                rlim_t fileSizeLimit = 0) {
  const fs::path outFile = dir / ".out", errFile = dir / ".err";
  const pid_t pid = StartTool(dir, args, stdinPath, stdoutPath, fileSizeLimit);
  ToolRun run;
  // A guard against a tool that hangs (a FIFO once blocked it forever), not
  // a measure of speed: a run that has not ended in a minute is stopped.
  int wstatus = 0;
  for (int tries = 0;; ++tries) {
    const pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (tries == 6000) {
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      run.err = Slurp(errFile) + "[stopped: the tool did not end]";
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  if (stdoutPath.empty()) run.out = Slurp(outFile);
  run.err = Slurp(errFile);
  fs::remove(outFile);
  fs::remove(errFile);
  return run;
}

bool AllPrintable(const std::string& text) {
  for (char c : text)
    if (!(c == '\n' || (c >= 32 && c <= 126))) return false;
  return true;
}

struct ToolCase {
  const char* name;
  std::vector<std::string> args;  // "s.script" is the script file below
  std::string script;             // written to s.script
  std::function<void(const fs::path&)> setUp = {};
  std::string stdinPath = "/dev/null";
  std::string stdoutPath = {};  // empty: a file in the scratch folder
  int status = 0;
  std::string errFragment = {};
  std::string outFragment = {};
  std::function<void(const fs::path&)> check = {};
  rlim_t fileSizeLimit = 0;  // bytes the tool may write to a file; 0: no limit
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class ReplayTool : public ::testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("nus-replay-tool-" + std::to_string(getpid()) + "-" + GetParam().name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A tool built without libpng (a cross build's) refuses {shot}: the cases
// that take a screenshot have nothing to check there.
#ifdef NUS_TESTS_PNG
constexpr bool HAVE_PNG = true;
#else
constexpr bool HAVE_PNG = false;
#endif
constexpr const char* NO_PNG = "the replay tool is built without PNG captures (NUS_WITH_PNG=OFF)";

TEST_P(ReplayTool, AnswersClearly) {
  const ToolCase& c = GetParam();
  if (!HAVE_PNG && c.script.find("{shot") != std::string::npos) GTEST_SKIP() << NO_PNG;
  Spit(dir_ / "s.script", c.script);
  if (c.setUp) c.setUp(dir_);
  const ToolRun run = RunTool(dir_, c.args, c.stdinPath, c.stdoutPath, c.fileSizeLimit);
  EXPECT_EQ(run.status, c.status) << run.err;
  // The tool's own failures are one line, naming the cause.
  if (run.status == 2 && run.err.find("usage:") == std::string::npos) {
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_NE(run.err.find(c.errFragment), std::string::npos) << run.err;
  EXPECT_NE(run.out.find(c.outFragment), std::string::npos) << run.out;
  // Nothing of a script or a file name reaches the terminal raw.
  EXPECT_TRUE(AllPrintable(run.err)) << EscapedText(run.err);
  if (c.check) c.check(dir_);
  // Captures are made beside their target and renamed; nothing is left over.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().rfind(".nusteligon-replay-", 0), std::string::npos)
        << entry.path();
}

void MakeFifo(const fs::path& dir) { ASSERT_EQ(mkfifo((dir / "f").c_str(), 0644), 0); }
void MakeFolder(const fs::path& dir) { fs::create_directory(dir / "d"); }
void MakeDanglingLink(const fs::path& dir) { fs::create_symlink("nowhere/victim.txt", dir / "dl"); }
void MakeLinkToVictim(const fs::path& dir) {
  fs::create_directory(dir / "elsewhere");
  Spit(dir / "elsewhere/victim.txt", "victim\n");
  fs::create_symlink("elsewhere/victim.txt", dir / "shot.png");
  fs::create_symlink("elsewhere/victim.txt", dir / "view.txt");
}
void MakeOversizedScript(const fs::path& dir) {
  // Sparse: one byte past the limit costs no disk.
  const int fd = open((dir / "big.script").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(MAX_SCRIPT_BYTES + 1)), 0);
  close(fd);
}
// A link such as /dev/stdout: replacing it would take the name from everyone
// who writes to it (as root, the system's own /dev/stdout).
void MakeDescriptorLink(const fs::path& dir) { fs::create_symlink("/proc/self/fd/1", dir / "out"); }
void DescriptorLinkKept(const fs::path& dir) {
  EXPECT_TRUE(fs::is_symlink(dir / "out"));
  EXPECT_FALSE(fs::exists(dir / "first.txt"));
}
void MakeOddlyNamedScript(const fs::path& dir) { Spit(dir / "a\x1b]0;X\x07.script", "{NOPE}"); }

void VictimUntouched(const fs::path& dir) {
  EXPECT_EQ(Slurp(dir / "elsewhere/victim.txt"), "victim\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "shot.png")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "view.txt")));
  EXPECT_EQ(Slurp(dir / "shot.png").substr(0, 8), "\x89PNG\r\n\x1a\n"s);
  EXPECT_NE(Slurp(dir / "view.txt").find("\n\n"), std::string::npos);
}
void NothingCaptured(const fs::path& dir) {
  EXPECT_FALSE(fs::exists(dir / "first.txt"));
  EXPECT_FALSE(fs::exists(dir / "a"));
}

mode_t Umask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}
mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
  return st.st_mode & 07777;
}
void NewCaptureHasTheUsualMode(const fs::path& dir) {
  EXPECT_EQ(ModeOf(dir / "new.txt"), 0666 & ~Umask());
}
// Files a capture replaces, each with a mode of its own; as root, one owned
// by another user too. Root in a user namespace (a build sandbox) may have
// no other user to give it to: chown fails with EINVAL or EPERM, and the
// file keeps the test's own owner, which the capture must keep all the same.
constexpr uid_t OTHER_USER = 65534;
uid_t ReplacedOwner = 0;
gid_t ReplacedGroup = 0;
void MakeFilesToReplace(const fs::path& dir) {
  Spit(dir / "private.txt", "old\n");
  Spit(dir / "shared.raw", "old\n");
  ASSERT_EQ(chmod((dir / "private.txt").c_str(), 0600), 0);
  ASSERT_EQ(chmod((dir / "shared.raw").c_str(), 0664), 0);
  if (geteuid() == 0 && chown((dir / "shared.raw").c_str(), OTHER_USER, OTHER_USER) != 0) {
    ASSERT_TRUE(errno == EINVAL || errno == EPERM) << std::strerror(errno);
    ::testing::Test::RecordProperty("owner",
                                    "chown to another user not permitted here; own owner kept");
  }
  struct stat st {};
  ASSERT_EQ(stat((dir / "shared.raw").c_str(), &st), 0);
  ReplacedOwner = st.st_uid;
  ReplacedGroup = st.st_gid;
}
void ReplacedFilesKeepModeAndOwner(const fs::path& dir) {
  EXPECT_NE(Slurp(dir / "private.txt"), "old\n");
  EXPECT_EQ(Slurp(dir / "shared.raw").size(), 640u * 480 * 3);
  EXPECT_EQ(ModeOf(dir / "private.txt"), 0600u);
  EXPECT_EQ(ModeOf(dir / "shared.raw"), 0664u);
  struct stat st {};
  ASSERT_EQ(stat((dir / "shared.raw").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, ReplacedOwner);
  EXPECT_EQ(st.st_gid, ReplacedGroup);
}
void MakeReadOnlyFile(const fs::path& dir) {
  Spit(dir / "kept.txt", "kept\n");
  ASSERT_EQ(chmod((dir / "kept.txt").c_str(), 0444), 0);
}
void ReadOnlyFileKept(const fs::path& dir) {
  EXPECT_EQ(Slurp(dir / "kept.txt"), "kept\n");
  EXPECT_FALSE(fs::exists(dir / "first.txt"));
}

const std::string MAX_TEXT = std::to_string(MAX_SCRIPT_BYTES);

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayTool,
    // clang-format off
    ::testing::Values(
        // Options.
        ToolCase{"help", {"--help"}, "", {}, "/dev/null", {}, 0, "", "usage: nusteligon-replay"},
        ToolCase{"help_short", {"-h"}, "", {}, "/dev/null", {}, 0, "", MAX_TEXT + " bytes"},
        ToolCase{"version", {"--version"}, "", {}, "/dev/null", {}, 0, "", "nusteligon-replay 1."},
        ToolCase{"unknown_option", {"--bogus", "s.script"}, "", {}, "/dev/null", {}, 2,
                 "nusteligon-replay: unknown option '--bogus'\nusage:"},
        ToolCase{"unknown_short_option", {"-x"}, "", {}, "/dev/null", {}, 2,
                 "nusteligon-replay: unknown option '-x'\nusage:"},
        ToolCase{"argument_to_help", {"--help=yes"}, "", {}, "/dev/null", {}, 2,
                 "nusteligon-replay: option '--help' takes no value\nusage:"},
        ToolCase{"version_short", {"-V"}, "", {}, "/dev/null", {}, 0, "", "nusteligon-replay 1."},
        ToolCase{"control_byte_option", {"-\x03"}, "", {}, "/dev/null", {}, 2,
                 "nusteligon-replay: unknown option '-\\x03'\nusage:"},
        ToolCase{"escape_in_long_option", {"--\x1b[31m", "s.script"}, "", {}, "/dev/null", {}, 2,
                 "unknown option '--\\x1b[31m'"},
        ToolCase{"escape_in_second_script", {"s.script", "\x1b]0;X\x07"}, "", {}, "/dev/null", {}, 2,
                 "unexpected argument '\\x1b]0;X\\x07'"},
        ToolCase{"no_script", {}, "", {}, "/dev/null", {}, 2,
                 "nusteligon-replay: no SCRIPT given\nusage:"},
        ToolCase{"two_scripts", {"s.script", "s.script"}, "", {}, "/dev/null", {}, 2,
                 "nusteligon-replay: one SCRIPT only; unexpected argument 's.script'\nusage:"},
        ToolCase{"script_after_dashes", {"--", "s.script"}, "x{ESC}", {}, "/dev/null", {}, 0, "", "frames="},
        ToolCase{"script_on_stdin", {"-"}, "", {}, "s.script", {}, 0, "", "frames="},
        // Output that cannot be written.
        ToolCase{"counters_to_full_disk", {"s.script"}, "x{ESC}", {}, "/dev/null", "/dev/full", 2,
                 "cannot write to standard output"},
        ToolCase{"help_to_full_disk", {"--help"}, "", {}, "/dev/null", "/dev/full", 2,
                 "cannot write to standard output"},
        // A disk that fills up: the cause, once, in the tool's own words.
        ToolCase{"capture_to_full_disk", {"s.script"}, "x{raw r.raw}{ESC}", {}, "/dev/null", {}, 2,
                 "nusteligon-replay: cannot write the capture 'r.raw': File too large\n", "", {}, 100000},
        ToolCase{"png_to_full_disk", {"s.script"}, "x{shot s.png}{ESC}", {}, "/dev/null", {}, 2,
                 "nusteligon-replay: cannot write the capture 's.png': File too large\n", "", {}, 1000},
        // Scripts that cannot be read.
        ToolCase{"endless_script", {"/dev/zero"}, "", {}, "/dev/null", {}, 2, "longer than " + MAX_TEXT},
        ToolCase{"endless_stdin", {"-"}, "", {}, "/dev/zero", {}, 2, "longer than " + MAX_TEXT},
        ToolCase{"oversized_file", {"big.script"}, "", MakeOversizedScript, "/dev/null", {}, 2,
                 "longer than " + MAX_TEXT + " bytes (128 MiB)"},
        ToolCase{"folder_as_script", {"."}, "", {}, "/dev/null", {}, 2, "folder"},
        ToolCase{"missing_script", {"missing.script"}, "", {}, "/dev/null", {}, 2, "cannot read script"},
        // Hostile scripts.
        ToolCase{"terminal_escape", {"s.script"}, "{\x1b]0;PWNED\x07}", {}, "/dev/null", {}, 2,
                 "s.script:1:2: byte 27 ('\\x1b')"},
        ToolCase{"hostile_name", {"a\x1b]0;X\x07.script"}, "", MakeOddlyNamedScript, "/dev/null", {}, 2,
                 "a\\x1b]0;X\\x07.script:1:1: unknown name"},
        ToolCase{"nul_in_path", {"s.script"}, "{shot a\0b.png}"s, {}, "/dev/null", {}, 2, "s.script:1:8:",
                 "", NothingCaptured},
        ToolCase{"wait_too_long", {"s.script"}, "{wait 1000000000001}", {}, "/dev/null", {}, 2,
                 "from 0 to 1000000000000"},
        // Capture targets, refused before anything runs.
        ToolCase{"fifo_target", {"s.script"}, "{text first.txt}x{text f}", MakeFifo, "/dev/null", {}, 2,
                 "s.script:1:18: cannot capture to 'f'", "", NothingCaptured},
        ToolCase{"folder_target", {"s.script"}, "{text first.txt}x\n{shot d}", MakeFolder, "/dev/null", {},
                 2, "s.script:2:1: cannot capture to 'd': it is a folder", "", NothingCaptured},
        ToolCase{"folder_with_slash", {"s.script"}, "{shot d/}", MakeFolder, "/dev/null", {}, 2,
                 "s.script:1:1: cannot capture"},
        ToolCase{"missing_folder", {"s.script"}, "{text first.txt}{shot nowhere/x.png}", {}, "/dev/null",
                 {}, 2, "s.script:1:17: cannot capture to 'nowhere/x.png': its folder does not exist",
                 "", NothingCaptured},
        ToolCase{"dangling_link", {"s.script"}, "{text dl}", MakeDanglingLink, "/dev/null", {}, 2,
                 "s.script:1:1: cannot capture to 'dl': it is a link that leads nowhere"},
        ToolCase{"device_target", {"s.script"}, "{text /dev/full}", {}, "/dev/null", {}, 2,
                 "s.script:1:1: cannot capture to '/dev/full'"},
        ToolCase{"descriptor_link_target", {"s.script"}, "{text first.txt}x{text out}",
                 MakeDescriptorLink, "/dev/null", {}, 2,
                 "s.script:1:18: cannot capture to 'out': it is a link into /proc", "",
                 DescriptorLinkKept},
        ToolCase{"descriptor_target", {"s.script"}, "{text first.txt}x{text /proc/self/fd/1}", {},
                 "/dev/null", {}, 2,
                 "s.script:1:18: cannot capture to '/proc/self/fd/1': its folder is in /proc", "",
                 NothingCaptured},
        ToolCase{"read_only_target", {"s.script"}, "{text first.txt}x{text kept.txt}", MakeReadOnlyFile,
                 "/dev/null", {}, 2, "s.script:1:18: cannot capture to 'kept.txt': the file is not writable",
                 "", ReadOnlyFileKept},
        // New captures get the usual mode; a file replaced keeps its own.
        ToolCase{"new_capture_mode", {"s.script"}, "x{text new.txt}{ESC}", {}, "/dev/null", {}, 0, "",
                 "frames=", NewCaptureHasTheUsualMode},
        ToolCase{"replaced_file_keeps_mode", {"s.script"}, "x{text private.txt}{raw shared.raw}{ESC}",
                 MakeFilesToReplace, "/dev/null", {}, 0, "", "frames=", ReplacedFilesKeepModeAndOwner},
        // A link at the target is replaced, never followed.
        ToolCase{"link_replaced", {"s.script"}, "x{shot shot.png}{text view.txt}{ESC}", MakeLinkToVictim,
                 "/dev/null", {}, 0, "", "frames=", VictimUntouched}),
    // clang-format on
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// A folder on another file system than its parent (/dev/shm, a RAM disk,
// in /dev): a temporary file made anywhere but in the target's own folder
// could not be renamed into place.
TEST(ReplayToolCaptures, IntoAFolderOnItsOwnFileSystem) {
  struct stat shm {
  }, dev{};
  if (stat("/dev/shm", &shm) != 0 || stat("/dev", &dev) != 0 || shm.st_dev == dev.st_dev ||
      access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no writable /dev/shm on a file system of its own";
  const fs::path dir = fs::temp_directory_path() / ("nus-replay-shm-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string target = "/dev/shm/nus-replay-" + std::to_string(getpid()) + ".raw";
  Spit(dir / "s.script", "x{raw " + target + "}{ESC}");
  const ToolRun run = RunTool(dir, {"s.script"}, "/dev/null", {});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::file_size(target), 640u * 480 * 3);
  fs::remove(target);
  for (const auto& entry : fs::directory_iterator("/dev"))
    EXPECT_EQ(entry.path().filename().string().find("nusteligon-replay-"), std::string::npos)
        << entry.path();
  fs::remove_all(dir);
}

// A run cut short by any signal, SIGKILL included, leaves the captures it
// finished and nothing else: no hidden temporary file. The signals that can
// be caught meet captures that replace files too; SIGKILL meets new
// targets only, as replacing one needs a name for the new file during two
// calls that no signal but SIGKILL can interrupt.
TEST(ReplayToolCaptures, InterruptedRunsLeaveNoTemporaryFiles) {
  if (!HAVE_PNG) GTEST_SKIP() << NO_PNG;
  const fs::path dir =
      fs::temp_directory_path() / ("nus-replay-interrupted-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string replacing = "x", fresh = "x";
  for (int i = 0; i < 400; ++i) {
    replacing += "{raw a.raw}{shot b.png}{text c.txt}";
    fresh += "{raw a" + std::to_string(i) + ".raw}{shot b" + std::to_string(i) + ".png}";
  }
  unsigned delay = 1;
  for (int sig : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
    for (int run = 0; run < 8; ++run) {
      Spit(dir / "s.script", (sig == SIGKILL ? fresh : replacing) + "{ESC}");
      const pid_t pid = StartTool(dir, {"s.script"}, "/dev/null", {});
      delay = delay * 7 % 61 + 5;  // 5 to 65 ms, varied without a clock
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      kill(pid, sig);
      int wstatus = 0;
      ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
      EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == sig)
          << "signal " << sig << ", status " << wstatus;
      std::vector<fs::path> captures;
      for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "s.script" || name == ".out" || name == ".err") continue;
        if (name[0] == '.') {
          ADD_FAILURE() << "signal " << sig << " after " << delay << " ms left " << name;
        } else if (entry.path().extension() == ".raw") {
          EXPECT_EQ(fs::file_size(entry.path()), 640u * 480 * 3) << name;
        }
        if (sig == SIGKILL || name[0] == '.') captures.push_back(entry.path());
      }
      for (const fs::path& file : captures) fs::remove(file);  // each run on its own
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace nus
