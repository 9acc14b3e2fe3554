#include "console/host.h"

#include <cstdio>
#include <cstdlib>

namespace nus {

namespace {
Host* AttachedHost = nullptr;
}

void AttachHost(Host* host) { AttachedHost = host; }

Host& CurrentHost() {
  if (AttachedHost == nullptr) {
    // No host means no display, keyboard or report to fail through; saying
    // so beats the crash a null host would give somewhere further on.
    std::fputs(
        "nusteligon: console call with no host attached (the program attaches one "
        "while RunProgram runs; a test attaches its own with AttachHost)\n",
        stderr);
    std::abort();
  }
  return *AttachedHost;
}

HostAttachment::HostAttachment(Host& host) : previous_(AttachedHost) { AttachedHost = &host; }
HostAttachment::~HostAttachment() { AttachedHost = previous_; }

void HandOverSurface(Host& host) {
  if (Surface.dirty) {
    Surface.dirty = false;
    host.Present(Surface);
  }
}

}  // namespace nus
