// Captures are written to a new file beside their target and renamed into
// place, so a crash leaves the old file or none, never half of one, and a
// link standing at the target is replaced rather than followed.
#pragma once
#include <cstdio>
#include <string>

namespace nus {

class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& path);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The new file's stream; null when it could not be made (see Commit).
  FILE* Stream() const { return stream_; }
  // Closes the new file and renames it over the target. ok says whether
  // everything written to the stream went well; when not, or when this
  // fails, the new file is removed and error says why.
  bool Commit(bool ok, std::string& error);

 private:
  std::string path_;
  std::string temp_;
  FILE* stream_ = nullptr;
  int openErrno_ = 0;
};

}  // namespace nus
