// nusteligon in the browser: the whole program on the web host; when it ends,
// the page takes over and offers to start it again.
#include <emscripten.h>

#include "app/program.h"
#include "platform/web/web_host.h"

namespace {
nus::WebHost BrowserHost;  // static: the page's calls below reach it too
}

// The page's keypad buttons call this with their key's token.
extern "C" EMSCRIPTEN_KEEPALIVE int nus_web_tap(const char* token) {
  return BrowserHost.Tap(token) ? 1 : 0;
}

// The page calls this with text that came as input, not as key presses.
extern "C" EMSCRIPTEN_KEEPALIVE int nus_web_type_text(const char* text) {
  return BrowserHost.TypeText(text);
}

// The page calls this for a tap or a click on the picture.
extern "C" EMSCRIPTEN_KEEPALIVE int nus_web_tap_picture() { return BrowserHost.TapPicture() ? 1 : 0; }

// The page tells the canvas's size in device pixels, at the start and at
// every change (a resize, a zoom, a turn of the phone, a keypad shown).
extern "C" EMSCRIPTEN_KEEPALIVE void nus_web_set_area(int width, int height) {
  BrowserHost.SetArea(width, height);
}

// The 640 x 480 picture last painted, RGB: what a test compares with the
// replay tool's captures whatever the canvas's size.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* nus_web_picture_rgb() {
  return BrowserHost.PictureRgb();
}

int main() {
  int status = nus::RunProgram(BrowserHost);
  BrowserHost.Finish(status);
  return status;
}
