// nusteligon in the browser: the whole program on the web host; when it ends,
// the page takes over and offers to start it again.
#include "app/program.h"
#include "platform/web/web_host.h"

namespace {
nus::WebHost gWebHost;  // static: the 1.2 MB paint buffer lives in it
}

int main() {
  int status = nus::RunProgram(gWebHost);
  gWebHost.Finish(status);
  return status;
}
