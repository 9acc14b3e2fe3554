// How a frame reaches the eye, the same in every host. The road of a frame:
//   1. The core draws into Surface and hands it over before it waits on a
//      key or the clock (HandOverSurface -> Host::Present -> HandOver).
//   2. When the host next services its display it asks Due(): something was
//      handed over (or the display lost its picture) and the pacing rule
//      lets a frame go out (one per period of the host's clock).
//   3. A pixel host (the window, the browser) lends its device buffer to
//      ShowInto, which copies what changed into the shown picture, fits the
//      picture to the buffer and scales the changed part into it; the host
//      flushes the rectangle it returns. A text host draws from Handed()
//      itself and then calls Shown(). The replay tool reads Presented().
//   4. Between frames the host waits for input until the next frame is due
//      (MillisecondsToNextFrame, or its own refresh in the browser).
// What the user sees is only ever what went through here, so a capture of
// the presented picture shows a frame that never reached the host as lost.
#pragma once
#include <cstdint>
#include <memory>

#include "console/text_screen.h"
#include "platform/shared/picture/picture_fit.h"
#include "platform/shared/picture/picture_on_view.h"

namespace nus {

// The pacing rule: at most one frame per period of the host's clock, frames
// going out on a grid of periods from the display's start. The clock counts
// in the host's own unit (nanoseconds in the native hosts, display refreshes
// in the browser); period 0 shows every frame at once and never reads it.
struct FramePacing {
  long long period = 0;
  long long (*clock)() = nullptr;
};

// A monotonic clock in nanoseconds, for the native hosts' pacing.
long long MonotonicNanoseconds();
inline constexpr long long NANOSECONDS_PER_SECOND = 1000000000LL;

// A host's device pixels, lent for one frame: width x height pixels of four
// bytes, `stride` bytes a row, in `order`.
struct DeviceBuffer {
  uint8_t* pixels;
  int width, height, stride;
  FitBytes order;
};

class Presenter {
 public:
  explicit Presenter(FramePacing pacing = {}) : pacing_(pacing) {}

  // The display has just been taken: its first frame is drawn whole and at
  // once. A new period may come with it (a window learns its display's
  // refresh rate only once it is open).
  void Start(long long period);
  void Start() { Start(pacing_.period); }
  // The display is given back: the surface is let go and nothing is due.
  void Stop();

  // Host::Present: the surface changed and is to be shown at the next frame.
  void HandOver(const GraphicsSurface& surface);
  // The display lost what it showed (exposed, resized, back from a stop):
  // the next frame redraws all of it.
  void RedrawWhole();

  // Whether a frame should go out now.
  bool Due() const;
  // Milliseconds until the next frame may go out, rounded up (at least 1):
  // how long a host with nothing to do may wait for input. Pacing clock in
  // nanoseconds only.
  int MillisecondsToNextFrame() const;

  // The surface handed over (null before the first or after Stop), and
  // whether the next frame must redraw the whole display.
  const GraphicsSurface* Handed() const { return surface_; }
  bool WholeRedraw() const { return whole_; }
  // A frame drawn from Handed() is on view.
  void Shown();

  // A pixel host's frame: brings the shown picture up to date, fits it to
  // the buffer (by whole numbers only when asked), scales what changed into
  // it (black bars and all on a whole redraw) and returns the rectangle of
  // device pixels written, from the buffer's corner (width 0 when none).
  // The fit changing redraws everything. Marks the frame shown.
  FitRect ShowInto(const DeviceBuffer& buffer, bool wholeNumbersOnly = false);
  // Where the picture lies in the buffer last lent.
  const PictureFit& Fit() const { return fit_; }
  // The 640 x 480 picture a pixel host last showed, three bytes a pixel,
  // row by row (as the replay's {raw}); black before the first frame.
  const uint8_t* PictureRgb();
  // Whether any frame was shown since Start.
  bool AnyShown() const { return anyShown_; }

  // For a host with no display of its own (the replay tool): the frame due
  // is taken as it is, and the surface as last presented is returned, blank
  // when nothing was ever presented.
  const GraphicsSurface& Presented();

 private:
  long long Slot(long long now) const { return (now - origin_) / pacing_.period; }
  PictureOnView& Picture();

  FramePacing pacing_;
  long long origin_ = 0;
  long long shownSlot_ = 0;
  bool anyShown_ = false;
  const GraphicsSurface* surface_ = nullptr;
  bool pending_ = false;
  bool whole_ = true;
  PictureFit fit_{};
  // Made at first use: a text host needs neither, a pixel host only the
  // first, the replay tool only the second.
  std::unique_ptr<PictureOnView> picture_;
  std::unique_ptr<GraphicsSurface> presented_;
};

}  // namespace nus
