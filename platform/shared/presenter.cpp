/*
 * Lets a frame out when a surface is held, a new frame or a full redraw is wanted and the clock
 * has reached a later slot than the last frame's, then turns the surface into device pixels or a
 * plain copy. HandOver keeps only a pointer, so the surface must stay alive until Stop or the next
 * hand-over. ShowInto does not consult Due, which is left to the host, while Presented does. Both
 * finish a frame in Shown, which clears the requests and records the slot.
 */
#include "platform/shared/presenter.h"

#include <chrono>
#include <cstring>

namespace nus {

long long MonotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Presenter::Start(long long period) {
  pacing_.period = period > 0 ? period : 0;
  origin_ = pacing_.period > 0 ? pacing_.clock() : 0;
  shownSlot_ = 0;
  anyShown_ = false;
  whole_ = true;
}

void Presenter::Stop() {
  surface_ = nullptr;
  pending_ = false;
}

void Presenter::HandOver(const GraphicsSurface& surface) {
  surface_ = &surface;
  pending_ = true;
}

void Presenter::RedrawWhole() { whole_ = true; }

bool Presenter::Due() const {
  if (!surface_ || !(pending_ || whole_)) return false;
  if (pacing_.period <= 0) return true;
  const long long now = pacing_.clock();
  // Slots are counted from the origin, not from the last frame, so a frame shown late in slot 3
  // does not delay the one that may go out in slot 4.
  return !anyShown_ || Slot(now) > shownSlot_;
}

int Presenter::MillisecondsToNextFrame() const {
  if (pacing_.period <= 0) return 1;
  const long long now = pacing_.clock();
  // With origin 0, period 16666667 and now 20000000, the slot is 1, the next one begins at
  // 33333334 and the wait comes to 14 ms.
  long long next = (Slot(now) + 1) * pacing_.period + origin_;
  // Rounded up, so the wait ends inside the next slot rather than just
  // before it.
  const long long ms = (next - now + 999999) / 1000000;
  return ms < 1 ? 1 : static_cast<int>(ms);
}

void Presenter::Shown() {
  pending_ = false;
  whole_ = false;
  anyShown_ = true;
  if (pacing_.period > 0) shownSlot_ = Slot(pacing_.clock());
}

PictureOnView& Presenter::Picture() {
  if (!picture_) picture_ = std::make_unique<PictureOnView>();
  return *picture_;
}

const uint8_t* Presenter::PictureRgb() { return Picture().Rgb(); }

FitRect Presenter::ShowInto(const DeviceBuffer& buffer, bool wholeNumbersOnly) {
  if (!surface_) return {0, 0, 0, 0};
  PictureOnView& picture = Picture();
  const PictureFit fit = FitPicture(buffer.width, buffer.height, wholeNumbersOnly);
  // Must come before Update, which is passed whole_: a moved or resized picture would otherwise
  // leave old pixels around the changed part.
  if (fit != fit_) whole_ = true;
  fit_ = fit;
  // The source rectangle that changed since the last frame on view.
  const PictureSpan changed = picture.Update(*surface_, whole_);
  uint8_t* corner =
      fit_.width > 0 ? buffer.pixels + static_cast<ptrdiff_t>(fit_.y) * buffer.stride + fit_.x * 4
                     : nullptr;
  FitRect flushed{0, 0, 0, 0};
  if (whole_) {
    // Opaque black around the picture, in either byte order.
    for (int y = 0; y < buffer.height; ++y) {
      uint8_t* row = buffer.pixels + static_cast<ptrdiff_t>(y) * buffer.stride;
      std::memset(row, 0, static_cast<size_t>(buffer.width) * 4);
      for (int x = 0; x < buffer.width; ++x) row[x * 4 + 3] = 0xFF;
    }
    if (fit_.width > 0)
      ScalePictureRect(picture.Rgb(), fit_, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, corner,
                       buffer.stride, buffer.order);
    flushed = {0, 0, buffer.width, buffer.height};
  } else if (changed.x0 < changed.x1 && fit_.width > 0) {
    const FitRect done = ScalePictureRect(picture.Rgb(), fit_, changed.x0, changed.y0, changed.x1,
                                          changed.y1, corner, buffer.stride, buffer.order);
    // ScalePictureRect counts from the picture's corner: with fit_.x at 80, a done.x of 10 becomes
    // 90 in the buffer.
    if (done.width > 0) flushed = {fit_.x + done.x, fit_.y + done.y, done.width, done.height};
  }
  Shown();
  return flushed;
}

const GraphicsSurface& Presenter::Presented() {
  if (!presented_) presented_ = std::make_unique<GraphicsSurface>();
  if (Due()) {
    *presented_ = *surface_;
    Shown();
  }
  return *presented_;
}

}  // namespace nus
