#include "console/host.h"

namespace nus {

namespace {
Host* AttachedHost = nullptr;
}

void AttachHost(Host* host) { AttachedHost = host; }
Host& CurrentHost() { return *AttachedHost; }

void HandOverSurface(Host& host) {
  if (Surface.dirty) {
    Surface.dirty = false;
    host.Present(Surface);
  }
}

}  // namespace nus
