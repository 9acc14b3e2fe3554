// The parts of a capture's file that are the same on every system: the
// message a failed capture gives, and the clean-up on an ending signal.
// How the new file is made and put in place differs, in capture_file.cpp
// and capture_file_windows.cpp.
#include <cstring>
#include <string>

#include "platform/shared/system/ending_signals.h"
#include "replay/capture_file.h"
#include "replay/replay_script.h"

namespace nus {

namespace {

void OnEndingSignal(int sig) {
  RemoveUnfinishedCapture();
  EndBySignal(sig);
}

}  // namespace

void RemoveUnfinishedCaptureOnEndingSignals() { CatchEndingSignals(OnEndingSignal); }

ReplacingFile::~ReplacingFile() { Drop(); }

bool ReplacingFile::Commit(bool ok, std::string& error) {
  ok = ok && fd_ >= 0 && errno_ == 0 && PutInPlace();
  Drop();
  if (!ok) {
    error = "cannot write the capture " + QuotedText(path_);
    if (errno_) error += std::string(": ") + std::strerror(errno_);
  }
  return ok;
}

}  // namespace nus
