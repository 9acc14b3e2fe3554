// The window's first size on a desktop of any size: the largest whole
// multiple of 640 x 480 that the usable area takes, or the scale asked for
// when it fits; on a desktop too small for even once, the largest 4:3
// picture that fits, shrunk by the scaling rule
// (platform/shared/picture/picture_fit.h) rather than cut off.
#pragma once

namespace nus {

struct WindowStart {
  int width, height;
  int scale;  // the whole-number scale, 0 when the picture is shrunk below 1
};

// usableWidth x usableHeight: the room for the window's own pixels, the
// window manager's frame already taken off. requested: the --scale asked
// for, or 0 for the host's own choice.
WindowStart StartingWindow(int usableWidth, int usableHeight, int requested);

}  // namespace nus
