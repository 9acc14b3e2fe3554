/*
 * Scales a 640 x 480 RGB picture into a rectangle of a larger area by weighted sums of source
 * pixels. One table per axis lists, for each output position, the one or two source pixels it
 * draws on and their weights. The scaler brings both tables up to date, then gathers each output
 * row in a shared buffer before writing it. Tables and buffer outlive the call, so calls must not
 * overlap.
 */
#include "bench/sharp_bilinear.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nus::bench {

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr uint32_t STEPS = 256;

struct Axis {
  int out = -1;
  // Output o owns the taps from begin[o] up to begin[o + 1], hence one entry more than there are
  // outputs.
  std::vector<int> begin, tapSource;
  std::vector<uint32_t> tapWeight;

  void Build(int source, int outSize) {
    // Only the output size is compared, so an axis must keep to one source size.
    if (outSize == out) return;
    out = outSize;
    begin.assign(static_cast<size_t>(out) + 1, 0);
    tapSource.clear();
    tapWeight.clear();
    // outSize must be at least source: a zero here would be divided by below.
    const int whole = out / source;
    const int64_t prescaled = static_cast<int64_t>(source) * whole, m = out;
    for (int o = 0; o < out; ++o) {
      begin[static_cast<size_t>(o)] = static_cast<int>(tapSource.size());
      // The output pixel's centre in the enlarged picture, in 1/256 steps. From 640 to 1440, whole
      // is 2 and output 2 lands at 441: left 1, fraction 185, so sources 0 and 1 weigh 71 and 185.
      const int64_t numerator = static_cast<int64_t>(STEPS / 2) * ((2 * o + 1) * prescaled - m);
      const int64_t at = numerator < 0 ? 0 : (numerator + m / 2) / m;
      const int64_t left = at / STEPS;
      const auto fraction = static_cast<uint32_t>(at % STEPS);
      const int a = static_cast<int>(left / whole);
      const int b = static_cast<int>(std::min(left + 1, prescaled - 1) / whole);
      if (a == b || fraction == 0) {
        tapSource.push_back(a), tapWeight.push_back(STEPS);
      } else {
        tapSource.push_back(a), tapWeight.push_back(STEPS - fraction);
        tapSource.push_back(b), tapWeight.push_back(fraction);
      }
    }
    begin[static_cast<size_t>(out)] = static_cast<int>(tapSource.size());
  }
};

Axis Across, Down;
std::vector<uint32_t> Sums;

}  // namespace

void ScaleSharpBilinear(const unsigned char* rgb, int width, int height, int ox0, int oy0,
                        int ox1, int oy1, unsigned char* out, int outStride) {
  Across.Build(W, width);
  Down.Build(H, height);
  Sums.resize(static_cast<size_t>(width) * 3);
  // Weights add up to 256 per axis, so a sum peaks at 255 * 65536 and fits 32 bits.
  constexpr uint32_t divisor = STEPS * STEPS, half = divisor / 2;
  uint32_t* sums = Sums.data();
  for (int oy = oy0; oy < oy1; ++oy) {
    std::fill(sums + ox0 * 3, sums + ox1 * 3, 0u);
    for (int ty = Down.begin[static_cast<size_t>(oy)]; ty < Down.begin[static_cast<size_t>(oy) + 1];
         ++ty) {
      const unsigned char* row =
          rgb + static_cast<std::ptrdiff_t>(Down.tapSource[static_cast<size_t>(ty)]) * W * 3;
      const uint32_t wy = Down.tapWeight[static_cast<size_t>(ty)];
      for (int ox = ox0; ox < ox1; ++ox) {
        uint32_t r = 0, g = 0, b = 0;
        for (int tx = Across.begin[static_cast<size_t>(ox)];
             tx < Across.begin[static_cast<size_t>(ox) + 1]; ++tx) {
          const unsigned char* p = row + Across.tapSource[static_cast<size_t>(tx)] * 3;
          const uint32_t wx = Across.tapWeight[static_cast<size_t>(tx)];
          r += wx * p[0], g += wx * p[1], b += wx * p[2];
        }
        uint32_t* sum = sums + ox * 3;
        sum[0] += wy * r, sum[1] += wy * g, sum[2] += wy * b;
      }
    }
    // out is the corner of the whole area, not of the rectangle.
    unsigned char* line = out + static_cast<std::ptrdiff_t>(oy) * outStride;
    for (int ox = ox0; ox < ox1; ++ox) {
      const uint32_t* sum = sums + ox * 3;
      unsigned char* to = line + ox * 4;
      to[0] = static_cast<unsigned char>((sum[2] + half) / divisor);
      to[1] = static_cast<unsigned char>((sum[1] + half) / divisor);
      to[2] = static_cast<unsigned char>((sum[0] + half) / divisor);
      to[3] = 255;
    }
  }
}

}  // namespace nus::bench
