// The file a capture is written to before it takes its target's place: where
// it stands, and that a signal leaves nothing of it behind.
#include "replay/capture_file.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nus {
namespace {

namespace fs = std::filesystem;
using Temporary = ReplacingFile::Temporary;

class CaptureFile : public ::testing::TestWithParam<Temporary> {
 protected:
  void SetUp() override {
    // The process id and the kind keep folders of runs at the same time apart.
    dir_ = fs::temp_directory_path() / ("nus-capture-file-" + std::to_string(getpid()) + "-" +
                                        std::to_string(static_cast<int>(GetParam())));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Only a file in the target's own folder can be renamed into place there:
// its parent may be on another file system, or not writable.
TEST_P(CaptureFile, StandsInTheTargetsOwnFolder) {
  ReplacingFile file((dir_ / "sub/x.raw").string(), GetParam());
  ASSERT_TRUE(file.IsOpen());
  // The link in /proc shows the folder of an open file even when the file has no name yet, so one
  // check serves both kinds.
  const fs::path where = fs::read_symlink("/proc/self/fd/" + std::to_string(file.Descriptor()));
  EXPECT_EQ(where.parent_path(), fs::canonical(dir_ / "sub")) << where;
  std::string error;
  ASSERT_TRUE(file.Write("abc", 3));
  ASSERT_TRUE(file.Commit(true, error)) << error;
  EXPECT_EQ(fs::file_size(dir_ / "sub/x.raw"), 3u);
  // One entry means that the temporary became the target and no second name was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "sub"), fs::directory_iterator()), 1);
}

TEST_P(CaptureFile, ANewFileGetsTheUsualMode) {
  const mode_t mask = umask(022);
  ReplacingFile file((dir_ / "x.txt").string(), GetParam());
  std::string error;
  ASSERT_TRUE(file.Commit(true, error)) << error;
  // The mask belongs to the whole process, so each file is made and committed under one value:
  // 0666 without 022 is 0644, without 027 it is 0640. The old mask is put back before the checks.
  umask(027);
  ReplacingFile other((dir_ / "y.txt").string(), GetParam());
  ASSERT_TRUE(other.Commit(true, error)) << error;
  umask(mask);
  EXPECT_EQ(fs::status(dir_ / "x.txt").permissions(), static_cast<fs::perms>(0644));
  EXPECT_EQ(fs::status(dir_ / "y.txt").permissions(), static_cast<fs::perms>(0640));
}

TEST_P(CaptureFile, LeavesNothingWhenASignalEndsTheRun) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    // The signal must end a child, not the test program. The child leaves by _exit, which runs no
    // destructors that could tidy up in the signal's place; code 1 means the file could not be
    // written, 2 that the signal was survived.
    const pid_t pid = fork();
    if (pid == 0) {
      RemoveUnfinishedCaptureOnEndingSignals();
      ReplacingFile file((dir_ / "x.raw").string(), GetParam());
      if (!file.IsOpen() || !file.Write("abc", 3)) _exit(1);
      raise(sig);
      _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // An ordinary exit, whatever its code, does not pass: the parent must see the child ended by
    // the signal itself.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_TRUE(fs::is_empty(dir_ / "sub"));
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_EQ(entry.path().filename(), "sub") << "signal " << sig;
  }
}

// A disk that fills up is named as the cause, whichever write meets it.
TEST_P(CaptureFile, AFullDiskIsTheCause) {
  const fs::path disk = dir_ / "disk";
  fs::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "a small file system cannot be mounted here";
  // Declared before the file, so destroyed after it: the file is closed by the time the disk is
  // unmounted, and TearDown then finds a plain folder.
  struct Unmount {
    const fs::path& at;
    ~Unmount() { umount(at.c_str()); }
  } unmount{disk};
  std::vector<char> bytes(64 * 1024, 'x');
  ReplacingFile file((disk / "x.raw").string(), GetParam());
  std::string error;
  EXPECT_FALSE(file.Write(bytes.data(), bytes.size()));
  // The write has already failed with 64 KiB on a 16 KiB disk; Commit must still fail and report
  // that first cause.
  EXPECT_FALSE(file.Commit(true, error));
  EXPECT_EQ(error, "cannot write the capture '" + (disk / "x.raw").string() +
                       "': No space left on device");
  EXPECT_TRUE(fs::is_empty(disk));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CaptureFile,
                         ::testing::Values(Temporary::UnnamedWherePossible, Temporary::Named),
                         [](const ::testing::TestParamInfo<Temporary>& info) {
                           return info.param == Temporary::Named ? "named" : "unnamed";
                         });

}  // namespace
}  // namespace nus
