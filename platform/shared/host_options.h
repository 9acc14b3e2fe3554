// What the command line may ask of the native hosts. With no argument every
// field keeps its default and the program behaves as it always has.
#pragma once

namespace nus {

enum class HostChoice { Best, Window, Terminal };

struct HostOptions {
  HostChoice choice = HostChoice::Best;
  bool fullscreen = false;  // window: start in full screen
  int scale = 0;            // window: whole-number scale, 0 for the host's own choice
  bool mute = false;        // no beep on any host
  bool integer = false;     // window: whole-number scales only, never area coverage
};

}  // namespace nus
