// Which display names put the window on a screen other than the first: only
// those get SDL's plain Xlib list of displays (sdl_x11.h).
#ifndef NUS_NO_SDL
#include "platform/sdl/sdl_x11.h"

#include <gtest/gtest.h>

namespace nus {
namespace {

struct NameCase {
  const char* display;
  bool another;
};

TEST(SdlX11, NamesAnotherXScreen) {
  constexpr NameCase CASES[] = {
      {nullptr, false},
      {"", false},
      {":0", false},
      {":0.0", false},
      {":0.00", false},
      {":12.", false},
      {":0.1", true},
      {":3.10", true},
      {"host.example:1.2", true},
      {"host.example:1", false},
      {"/tmp/launch-x.y/org.xquartz:0", false},
      {"[::1]:0.1", true},
      {"unix/:0.2", true},
  };
  for (const NameCase& c : CASES)
    EXPECT_EQ(NamesAnotherXScreen(c.display), c.another) << (c.display ? c.display : "(null)");
}

}  // namespace
}  // namespace nus
#endif
