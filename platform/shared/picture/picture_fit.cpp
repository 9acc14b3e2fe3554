#include "platform/shared/picture/picture_fit.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "console/text_screen.h"

namespace nus {

namespace {

// Sub-pixel steps of the linear filter's weights: as fine as a graphics
// card's texture filter, and the product of two axes' weights times 255
// stays well inside 32 bits.
constexpr uint32_t LINEAR_STEPS = 256;

// One axis of the scaling: for each device pixel, the picture pixels it is
// made of and their integer weights, which add up to `total` for every
// device pixel. Both axes together give each device pixel as
// sum(wy * sum(wx * p)) / (totalX * totalY), rounded to nearest.
struct Axis {
  int source = 0;  // picture pixels along the axis
  int out = -1;    // device pixels along the axis
  int whole = 0;
  FitFilter filter = FitFilter::Exact;
  uint32_t total = 1;
  std::vector<int> begin;  // taps of device pixel o: begin[o] .. begin[o + 1]
  std::vector<int> tapSource;
  std::vector<uint32_t> tapWeight;
  std::vector<int> firstOut, lastOut;  // device pixels each picture pixel feeds

  void Tap(int s, uint32_t w) {
    if (w == 0) return;
    tapSource.push_back(s);
    tapWeight.push_back(w);
  }

  void Build(int sourceSize, int outSize, int wholeScale, FitFilter how) {
    if (sourceSize == source && outSize == out && wholeScale == whole && how == filter) return;
    source = sourceSize, out = outSize, whole = wholeScale, filter = how;
    begin.assign(static_cast<size_t>(out) + 1, 0);
    tapSource.clear();
    tapWeight.clear();
    const int64_t n = source, m = out;
    for (int o = 0; o < out; ++o) {
      begin[static_cast<size_t>(o)] = static_cast<int>(tapSource.size());
      switch (filter) {
        case FitFilter::Exact:
          total = 1;
          Tap(o / whole, 1);
          break;
        case FitFilter::Sharp: {
          // The picture blown up by the whole number below, `prescaled`
          // pixels long, sampled linearly at the centre of device pixel o.
          total = LINEAR_STEPS;
          const int64_t prescaled = n * whole;
          const int64_t numerator =
              static_cast<int64_t>(LINEAR_STEPS / 2) * ((2 * o + 1) * prescaled - m);
          // In 1/256 prescaled pixels, to the nearest step.
          const int64_t at = numerator < 0 ? 0 : (numerator + m / 2) / m;
          const int64_t left = at / LINEAR_STEPS;
          const auto fraction = static_cast<uint32_t>(at % LINEAR_STEPS);
          const int a = static_cast<int>(left / whole);
          const int b = static_cast<int>(std::min(left + 1, prescaled - 1) / whole);
          if (a == b) {
            Tap(a, LINEAR_STEPS);
          } else {
            Tap(a, LINEAR_STEPS - fraction);
            Tap(b, fraction);
          }
          break;
        }
        case FitFilter::Area: {
          // In units where a picture pixel is m long and a device pixel n:
          // device pixel o covers [o n, (o + 1) n), picture pixel s covers
          // [s m, (s + 1) m); the weight is their overlap.
          total = static_cast<uint32_t>(n);
          const int64_t from = o * n, to = (o + 1) * n;
          for (int64_t s = from / m; s < n && s * m < to; ++s)
            Tap(static_cast<int>(s),
                static_cast<uint32_t>(std::min((s + 1) * m, to) - std::max(s * m, from)));
          break;
        }
      }
    }
    begin[static_cast<size_t>(out)] = static_cast<int>(tapSource.size());
    firstOut.assign(static_cast<size_t>(source), INT_MAX);
    lastOut.assign(static_cast<size_t>(source), -1);
    for (int o = 0; o < out; ++o)
      for (int t = begin[static_cast<size_t>(o)]; t < begin[static_cast<size_t>(o) + 1]; ++t) {
        const auto s = static_cast<size_t>(tapSource[static_cast<size_t>(t)]);
        firstOut[s] = std::min(firstOut[s], o);
        lastOut[s] = std::max(lastOut[s], o);
      }
  }

  // The device pixels that picture pixels [s0, s1) feed, as [o0, o1).
  void Span(int s0, int s1, int& o0, int& o1) const {
    o0 = INT_MAX, o1 = 0;
    for (int s = std::max(0, s0); s < std::min(source, s1); ++s) {
      o0 = std::min(o0, firstOut[static_cast<size_t>(s)]);
      o1 = std::max(o1, lastOut[static_cast<size_t>(s)] + 1);
    }
    if (o0 >= o1) o0 = o1 = 0;
  }
};

// The working tables, kept from one frame to the next.
struct Scaler {
  Axis across, down;
  std::vector<uint32_t> sums;  // one device row's weighted sums, three per pixel
};

Scaler Tables;

void Prepare(const PictureFit& fit) {
  Tables.across.Build(SCREEN_WIDTH, fit.width, fit.wholeScale, fit.filter);
  Tables.down.Build(SCREEN_HEIGHT, fit.height, fit.wholeScale, fit.filter);
  if (Tables.sums.size() != static_cast<size_t>(fit.width) * 3)
    Tables.sums.assign(static_cast<size_t>(fit.width) * 3, 0);
}

void StorePixel(unsigned char* to, uint32_t r, uint32_t g, uint32_t b, FitBytes order) {
  if (order == FitBytes::Rgba) {
    to[0] = static_cast<unsigned char>(r);
    to[2] = static_cast<unsigned char>(b);
  } else {
    to[0] = static_cast<unsigned char>(b);
    to[2] = static_cast<unsigned char>(r);
  }
  to[1] = static_cast<unsigned char>(g);
  to[3] = 255;
}

// Exact blocks: each picture pixel once per device row block, the block's
// other rows copied from its first.
void ScaleExact(const unsigned char* rgb, int whole, int ox0, int oy0, int ox1, int oy1,
                unsigned char* out, int stride, FitBytes order) {
  for (int oy = oy0; oy < oy1; ++oy) {
    unsigned char* line = out + static_cast<std::ptrdiff_t>(oy) * stride;
    if (oy > oy0 && oy % whole != 0) {
      std::memcpy(line + ox0 * 4, line - stride + ox0 * 4, static_cast<size_t>(ox1 - ox0) * 4);
      continue;
    }
    const unsigned char* row = rgb + static_cast<std::ptrdiff_t>(oy / whole) * SCREEN_WIDTH * 3;
    for (int ox = ox0; ox < ox1; ++ox) {
      const unsigned char* p = row + (ox / whole) * 3;
      StorePixel(line + ox * 4, p[0], p[1], p[2], order);
    }
  }
}

// DIVISOR: the two axes' totals multiplied, a constant so that the division
// of every channel of every pixel compiles to a multiplication.
template <uint32_t DIVISOR>
void ScaleFiltered(const unsigned char* rgb, int ox0, int oy0, int ox1, int oy1, unsigned char* out,
                   int stride, FitBytes order) {
  const Axis& across = Tables.across;
  const Axis& down = Tables.down;
  constexpr uint32_t divisor = DIVISOR;
  constexpr uint32_t half = divisor / 2;
  uint32_t* sums = Tables.sums.data();
  for (int oy = oy0; oy < oy1; ++oy) {
    std::fill(sums + ox0 * 3, sums + ox1 * 3, 0u);
    for (int ty = down.begin[static_cast<size_t>(oy)]; ty < down.begin[static_cast<size_t>(oy) + 1];
         ++ty) {
      const unsigned char* row =
          rgb +
          static_cast<std::ptrdiff_t>(down.tapSource[static_cast<size_t>(ty)]) * SCREEN_WIDTH * 3;
      const uint32_t wy = down.tapWeight[static_cast<size_t>(ty)];
      for (int ox = ox0; ox < ox1; ++ox) {
        uint32_t r = 0, g = 0, b = 0;
        for (int tx = across.begin[static_cast<size_t>(ox)];
             tx < across.begin[static_cast<size_t>(ox) + 1]; ++tx) {
          const unsigned char* p = row + across.tapSource[static_cast<size_t>(tx)] * 3;
          const uint32_t wx = across.tapWeight[static_cast<size_t>(tx)];
          r += wx * p[0], g += wx * p[1], b += wx * p[2];
        }
        uint32_t* sum = sums + ox * 3;
        sum[0] += wy * r, sum[1] += wy * g, sum[2] += wy * b;
      }
    }
    unsigned char* line = out + static_cast<std::ptrdiff_t>(oy) * stride;
    for (int ox = ox0; ox < ox1; ++ox) {
      const uint32_t* sum = sums + ox * 3;
      StorePixel(line + ox * 4, (sum[0] + half) / divisor, (sum[1] + half) / divisor,
                 (sum[2] + half) / divisor, order);
    }
  }
}

}  // namespace

PictureFit FitPicture(int areaWidth, int areaHeight, bool wholeNumbersOnly) {
  PictureFit fit{0, 0, 0, 0, 0, FitFilter::Area};
  if (areaWidth <= 0 || areaHeight <= 0) return fit;
  const int whole = std::min(areaWidth / SCREEN_WIDTH, areaHeight / SCREEN_HEIGHT);
  int width = 0;
  if (wholeNumbersOnly && whole >= 1) {
    width = SCREEN_WIDTH * whole;
  } else {
    // The widest multiple of 4 (so that the height is a whole 3/4 of it)
    // within the area's width and 4/3 of its height.
    const int64_t byHeight = static_cast<int64_t>(areaHeight) * 4 / 3;
    width = static_cast<int>(std::min<int64_t>(areaWidth, byHeight));
    width -= width % 4;
  }
  if (width <= 0) return fit;
  fit.width = width;
  fit.height = width / 4 * 3;
  fit.x = (areaWidth - fit.width) / 2;
  fit.y = (areaHeight - fit.height) / 2;
  fit.wholeScale = fit.width / SCREEN_WIDTH;
  if (fit.wholeScale == 0)
    fit.filter = FitFilter::Area;
  else if (fit.width == SCREEN_WIDTH * fit.wholeScale)
    fit.filter = FitFilter::Exact;
  else
    fit.filter = FitFilter::Sharp;
  return fit;
}

FitRect ScalePictureRect(const unsigned char* rgb, const PictureFit& fit, int sourceX0,
                         int sourceY0, int sourceX1, int sourceY1, unsigned char* out,
                         int outStride, FitBytes order) {
  FitRect done{0, 0, 0, 0};
  if (fit.width <= 0 || fit.height <= 0) return done;
  if (fit.filter != FitFilter::Area && fit.wholeScale < 1) return done;
  if (fit.filter == FitFilter::Exact &&
      (fit.width != SCREEN_WIDTH * fit.wholeScale || fit.height != SCREEN_HEIGHT * fit.wholeScale))
    return done;
  Prepare(fit);
  int ox0 = 0, ox1 = 0, oy0 = 0, oy1 = 0;
  Tables.across.Span(sourceX0, sourceX1, ox0, ox1);
  Tables.down.Span(sourceY0, sourceY1, oy0, oy1);
  if (ox0 >= ox1 || oy0 >= oy1) return done;
  switch (fit.filter) {
    case FitFilter::Exact:
      ScaleExact(rgb, fit.wholeScale, ox0, oy0, ox1, oy1, out, outStride, order);
      break;
    case FitFilter::Sharp:
      ScaleFiltered<LINEAR_STEPS * LINEAR_STEPS>(rgb, ox0, oy0, ox1, oy1, out, outStride, order);
      break;
    case FitFilter::Area:  // each axis's weights add up to the picture's size along it
      ScaleFiltered<SCREEN_WIDTH * SCREEN_HEIGHT>(rgb, ox0, oy0, ox1, oy1, out, outStride, order);
      break;
  }
  return {ox0, oy0, ox1 - ox0, oy1 - oy0};
}

void ScalePicture(const unsigned char* rgb, const PictureFit& fit, unsigned char* rgbaOut,
                  int outStride) {
  ScalePictureRect(rgb, fit, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, rgbaOut, outStride, FitBytes::Rgba);
}

}  // namespace nus
