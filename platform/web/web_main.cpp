// nusteligon in the browser: the whole program on the web host; when it ends,
// the page takes over and offers to start it again.
#include <emscripten.h>

#include "app/program.h"
#include "platform/web/web_host.h"

namespace {
nus::WebHost BrowserHost;  // static: the 1.2 MB paint buffer lives in it
}

// The page's keypad buttons call this with their key's token.
extern "C" EMSCRIPTEN_KEEPALIVE int nus_web_tap(const char* token) {
  return BrowserHost.Tap(token) ? 1 : 0;
}

int main() {
  int status = nus::RunProgram(BrowserHost);
  BrowserHost.Finish(status);
  return status;
}
