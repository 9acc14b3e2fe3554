// Whether a capture may be written where a script asks, on Windows: paths
// with either slash and a drive letter; what stands there must be a file
// that may be written, and its folder must exist.
#include <windows.h>

#include <string>

#include "replay/replay_script.h"

namespace nus {

namespace {

// The folder a path names its file in: "." for a bare name, the drive's
// current folder for "C:name", the root kept for "\name" and "C:\name".
std::string FolderOf(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  if (cut == std::string::npos) return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  const bool root = cut == 0 || (cut == 2 && path[1] == ':');
  return path.substr(0, root ? cut + 1 : cut);
}

}  // namespace

std::string CaptureTargetProblem(const std::string& path) {
  const std::string where = "cannot capture to " + QuotedText(path) + ": ";
  if (path.empty()) return where + "no path";
  const DWORD at = GetFileAttributesA(path.c_str());
  if (at != INVALID_FILE_ATTRIBUTES) {
    if (at & FILE_ATTRIBUTE_DIRECTORY) return where + "it is a folder";
    if (at & FILE_ATTRIBUTE_DEVICE) return where + "it exists and is not a regular file";
    if (at & FILE_ATTRIBUTE_READONLY) return where + "the file is not writable";
  }
  const DWORD folder = GetFileAttributesA(FolderOf(path).c_str());
  if (folder == INVALID_FILE_ATTRIBUTES) return where + "its folder does not exist";
  if (!(folder & FILE_ATTRIBUTE_DIRECTORY)) return where + "its folder is not a folder";
  return {};
}

}  // namespace nus
