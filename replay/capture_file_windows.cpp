// Windows: the capture is written to a named file beside its target and put
// in place by MoveFileEx with MOVEFILE_REPLACE_EXISTING, which replaces an
// existing target (rename() there refuses to). Windows has no unnamed
// files, so a process killed outright may leave the named one; Ctrl+C and
// the other signals the C library has remove it.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "replay/capture_file.h"

namespace nus {

namespace {

char PendingName[MAX_PATH * 4];
volatile std::sig_atomic_t PendingSet = 0;

void NotePending(const std::string& name) {
  if (name.size() >= sizeof PendingName) return;
  std::memcpy(PendingName, name.c_str(), name.size() + 1);
  PendingSet = 1;
}

// Windows' own error numbers, as the C library's for the message.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
}

}  // namespace

void RemoveUnfinishedCapture() {
  if (PendingSet) _unlink(PendingName);
}

ReplacingFile::ReplacingFile(const std::string& path, Temporary) : path_(path) {
  // A folder ends at the last slash of either kind, or at a drive's colon.
  const auto cut = path.find_last_of("/\\:");
  folder_ = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  for (unsigned attempt = 0;; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, "%d-%u", _getpid(), attempt);
    const std::string name = folder_ + ".nusteligon-replay-" + suffix;
    NotePending(name);
    fd_ = _open(name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
    if (fd_ >= 0) {
      named_ = name;
      return;
    }
    PendingSet = 0;
    if (errno != EEXIST || attempt == 100) {
      errno_ = errno;
      return;
    }
  }
}

bool ReplacingFile::Write(const void* bytes, size_t size) {
  if (fd_ < 0 || errno_ != 0) return false;
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const unsigned part = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const int n = _write(fd_, at, part);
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
  const int fd = fd_;
  fd_ = -1;
  if (_close(fd) != 0) {
    errno_ = errno;
    return false;
  }
  return RenameOverTarget();
}

bool ReplacingFile::RenameOverTarget() {
  if (!MoveFileExA(named_.c_str(), path_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    errno_ = ErrnoOf(GetLastError());
    return false;
  }
  PendingSet = 0;
  named_.clear();
  return true;
}

void ReplacingFile::Drop() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  if (!named_.empty()) {
    _unlink(named_.c_str());
    PendingSet = 0;
    named_.clear();
  }
}

}  // namespace nus
