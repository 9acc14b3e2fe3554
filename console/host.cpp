#include "console/host.h"

namespace nus {

namespace {
Host* gHost = nullptr;
}

void AttachHost(Host* host) { gHost = host; }
Host& CurrentHost() { return *gHost; }

void HandOverSurface(Host& host) {
  if (gSurface.dirty) {
    gSurface.dirty = false;
    host.Present(gSurface);
  }
}

}  // namespace nus
