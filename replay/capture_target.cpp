// Whether a capture may be written where a script asks, on POSIX systems:
// what stands at the path (a link into /proc, a folder, a file nobody may
// write) and whether its folder takes new files.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "replay/replay_script.h"

namespace nus {

namespace {

// The kernel's own file system (/proc): its files are views of processes,
// its links (/proc/self/fd/1, which /dev/stdout and /dev/fd/N lead to) name
// open descriptors.
constexpr decltype(statfs::f_type) PROC_FILE_SYSTEM = 0x9fa0;

bool InProc(const std::string& folder) {
  struct statfs fs;
  return statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_FILE_SYSTEM;
}

// The folder a path names its file in: "." for a bare name, "/" for one
// right under the root.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The folder a link's own text leads to, for a link standing in folder.
std::string LinkTargetFolder(const std::string& link, const std::string& folder) {
  char text[4096];
  const ssize_t n = readlink(link.c_str(), text, sizeof text - 1);
  if (n <= 0) return folder;
  const std::string part = FolderOf(std::string(text, static_cast<size_t>(n)));
  return part[0] == '/' ? part : folder + "/" + part;
}

}  // namespace

std::string CaptureTargetProblem(const std::string& path) {
  const std::string where = "cannot capture to " + QuotedText(path) + ": ";
  if (path.empty()) return where + "no path";
  const std::string dir = FolderOf(path);
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // The link itself is replaced by the capture; one that leads nowhere
      // or to something other than a file is most likely a mistake.
      struct stat target;
      if (stat(path.c_str(), &target) != 0) return where + "it is a link that leads nowhere";
      if (!S_ISREG(target.st_mode))
        return where + "it is a link to something that is not a regular file";
      // /dev/stdout with the output sent to a file: replaced, the link would
      // be gone for every program (as root, the system's own).
      if (InProc(LinkTargetFolder(path, dir)))
        return where +
               "it is a link into /proc (an open file, as /dev/stdout is), not a file to replace";
    } else if (S_ISDIR(st.st_mode)) {
      return where + "it is a folder";
    } else if (!S_ISREG(st.st_mode)) {
      return where + "it exists and is not a regular file";
    } else if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 || !(st.st_mode & 0222)) {
      // Replacing the file would get round its mode; a file nobody may
      // write is kept even from a user who passes every check.
      return where + "the file is not writable";
    }
  } else if (errno != ENOENT) {
    return where + std::strerror(errno);
  }
  struct stat ds;
  if (stat(dir.c_str(), &ds) != 0) return where + "its folder does not exist";
  if (!S_ISDIR(ds.st_mode)) return where + "its folder is not a folder";
  if (InProc(dir)) return where + "its folder is in /proc, where no file can be made";
  if (access(dir.c_str(), W_OK | X_OK) != 0) return where + "its folder is not writable";
  // In a folder such as /tmp only the owner may replace a file.
  if ((ds.st_mode & S_ISVTX) && lstat(path.c_str(), &st) == 0 && st.st_uid != geteuid() &&
      ds.st_uid != geteuid())
    return where + "the file belongs to another user in a shared folder";
  return {};
}

}  // namespace nus
