#include "replay/capture_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace nus {

namespace {

// The named temporary file in use, for the signal handler: one capture is
// written at a time. A path longer than this cannot be opened anyway.
char PendingName[8192];
volatile sig_atomic_t PendingSet = 0;

// Holds every signal that can be held while a named temporary file comes or
// goes, so the handler always knows whether one exists.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

void NotePending(const std::string& name) {
  if (name.size() >= sizeof PendingName) return;
  std::memcpy(PendingName, name.c_str(), name.size() + 1);
  PendingSet = 1;
}

void ForgetPending() { PendingSet = 0; }

// The name under which the kernel lets an unnamed file be linked into a
// folder without special privileges; empty when /proc is not there.
std::string ProcName(int fd) {
  const std::string name = "/proc/self/fd/" + std::to_string(fd);
  struct stat s {};
  return stat(name.c_str(), &s) == 0 ? name : std::string();
}

// Errors with which open() says that the folder's file system (or the
// kernel) has no unnamed files.
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

void RemoveUnfinishedCapture() {
  if (PendingSet) unlink(PendingName);
}

ReplacingFile::ReplacingFile(const std::string& path, Temporary temporary) : path_(path) {
  const auto slash = path.find_last_of('/');
  folder_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  struct stat old {};
  const bool replacing = lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  if (temporary == Temporary::UnnamedWherePossible) {
    fd_ = open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0 && ProcName(fd_).empty()) {
      close(fd_);
      fd_ = -1;
    } else if (fd_ >= 0) {
      unnamed_ = true;
    } else if (!NoUnnamedFiles(errno)) {
      errno_ = errno;
      return;
    }
  }
  if (fd_ < 0) {
    // A fixed short name, so a target name of any length still leaves room.
    std::string name = folder_ + ".nusteligon-replay-XXXXXX";
    SignalsHeld held;
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
      errno_ = errno;
      return;
    }
    named_ = name;
    NotePending(named_);
    // mkostemp makes the file private; a capture gets the mode a newly
    // created file would have.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
  }
  if (replacing) {
    // The file keeps its owner where the user may set it (the group alone
    // otherwise), then its mode, which a change of owner may have cut.
    if (fchown(fd_, old.st_uid, old.st_gid) != 0 &&
        fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Neither may be set: the capture is the user's own, as a new file.
    }
    fchmod(fd_, old.st_mode & 07777);
  }
}

bool ReplacingFile::Write(const void* bytes, size_t size) {
  if (fd_ < 0 || errno_ != 0) return false;
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t n = write(fd_, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      errno_ = n < 0 ? errno : EIO;
      return false;
    }
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReplacingFile::PutInPlace() {
  if (!unnamed_) {
    const int fd = fd_;
    fd_ = -1;
    // A delayed write error (a network file system) shows here.
    if (close(fd) != 0 && errno != EINTR) {
      errno_ = errno;
      return false;
    }
    SignalsHeld held;
    return RenameOverTarget();
  }
  const std::string proc = ProcName(fd_);
  // A new target is made in one step, and never over a file that came
  // meanwhile.
  if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != EEXIST) {
    errno_ = errno;
    return false;
  }
  // An existing target (or a link standing there) is replaced by a rename:
  // the file gets a name beside it for as long as that takes, with every
  // signal that can be held held, so only SIGKILL in those two calls could
  // leave it behind. The old file is held open meanwhile, so that freeing
  // its blocks waits for the close after the rename instead of making the
  // rename last.
  const int old = open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct OldFile {
    int fd;
    ~OldFile() {
      if (fd >= 0) close(fd);
    }
  } oldFile{old};
  SignalsHeld held;
  for (unsigned attempt = 0;; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%ld-%lx-%u", static_cast<long>(getpid()),
                  static_cast<unsigned long>(std::time(nullptr)), attempt);
    const std::string name = folder_ + ".nusteligon-replay-" + suffix;
    if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      named_ = name;
      NotePending(named_);
      break;
    }
    if (errno != EEXIST || attempt == 100) {
      errno_ = errno;
      return false;
    }
  }
  return RenameOverTarget();
}

// The named temporary file takes the target's place; the caller holds the
// signals, so the name is forgotten only once it is the target's.
bool ReplacingFile::RenameOverTarget() {
  if (rename(named_.c_str(), path_.c_str()) != 0) {
    errno_ = errno;
    return false;
  }
  ForgetPending();
  named_.clear();
  return true;
}

void ReplacingFile::Drop() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!named_.empty()) {
    SignalsHeld held;
    unlink(named_.c_str());
    ForgetPending();
    named_.clear();
  }
}

}  // namespace nus
