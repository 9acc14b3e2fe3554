#include "replay/capture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "replay/replay_script.h"

namespace nus {

ReplacingFile::ReplacingFile(const std::string& path) : path_(path) {
  const auto slash = path.find_last_of('/');
  // A fixed short name, so a target name of any length still leaves room.
  temp_ = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
          ".nusteligon-replay-XXXXXX";
  std::vector<char> name(temp_.begin(), temp_.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    openErrno_ = errno;
    temp_.clear();
    return;
  }
  temp_.assign(name.data());
  // mkstemp makes the file private; a capture gets the mode a newly created
  // file would have.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  stream_ = fdopen(fd, "wb");
  if (!stream_) {
    openErrno_ = errno;
    close(fd);
    unlink(temp_.c_str());
    temp_.clear();
  }
}

ReplacingFile::~ReplacingFile() {
  if (stream_) std::fclose(stream_);
  if (!temp_.empty()) unlink(temp_.c_str());
}

bool ReplacingFile::Commit(bool ok, std::string& error) {
  int failure = openErrno_;
  if (stream_) {
    errno = 0;
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
      failure = errno ? errno : EIO;
      ok = false;
    }
    if (std::fclose(stream_) != 0 && ok) {
      failure = errno;
      ok = false;
    }
    stream_ = nullptr;
    if (ok && rename(temp_.c_str(), path_.c_str()) != 0) {
      failure = errno;
      ok = false;
    }
    if (ok) temp_.clear();
  } else {
    ok = false;
  }
  if (!ok) {
    error = "cannot write the capture '" + EscapedText(path_, 60) + "'";
    if (failure) error += std::string(": ") + std::strerror(failure);
  }
  return ok;
}

}  // namespace nus
