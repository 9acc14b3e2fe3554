// Captures are written to a new file in their target's own folder and put in
// place only once complete, so a crash leaves the old file or none, never
// half of one, and a link standing at the target is replaced rather than
// followed. The new file has no name until then where the file system
// allows it, so even a process killed outright leaves nothing behind.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace nus {

class ReplacingFile {
 public:
  // Named: always the named temporary file that file systems without
  // unnamed files get (so tests can reach that way too).
  enum class Temporary { UnnamedWherePossible, Named };

  explicit ReplacingFile(const std::string& path,
                         Temporary temporary = Temporary::UnnamedWherePossible);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False when the new file could not be made (Commit says why).
  bool IsOpen() const { return fd_ >= 0; }
  // The new file's descriptor, -1 when it could not be made.
  int Descriptor() const { return fd_; }
  // Writes all of the bytes; false on failure, the first failure's cause
  // being kept for Commit's message.
  bool Write(const void* bytes, size_t size);
  // Puts the new file in place of the target. ok says whether everything
  // else the caller did went well; when not, or when this fails, the new
  // file is dropped and error says why.
  bool Commit(bool ok, std::string& error);

 private:
  bool PutInPlace();
  void Drop();

  std::string path_;
  std::string folder_;  // the target's own folder, ending in '/' unless empty
  std::string named_;   // the named temporary file, while one exists
  int fd_ = -1;
  bool unnamed_ = false;
  int errno_ = 0;  // the first failure's cause
};

// For a handler of an ending signal: removes the named temporary file of
// the capture in progress, if any. Async-signal-safe.
void RemoveUnfinishedCapture();

// Catches the signals that end a process by default (keeping those the
// parent ignores ignored), so that a capture in progress leaves no
// temporary file behind, and then ends by the same signal.
void RemoveUnfinishedCaptureOnEndingSignals();

}  // namespace nus
