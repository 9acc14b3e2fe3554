// Area coverage worked out in floating point, straight from its definition,
// to check the window's and the browser's scaled pixels against: the unit
// test of the scaler and the reader of the window's screenshots both need
// the same reference, and two copies of it could drift apart.
#pragma once
#include <algorithm>
#include <cmath>

namespace nus::test {

// An sRGB level's light (0 to 1), by sRGB's own transfer curve, and back.
inline double SrgbLight(double level) {
  const double c = level / 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double SrgbLevel(double light) {
  const double c = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
  return c * 255;
}

// Device pixel (ox, oy) of the 640 x 480 RGB picture (rows from the top)
// scaled to width x height, one channel: the average of the light of the
// picture pixels it covers, each weighted by the area it covers, as a level.
inline double AreaCovered(const unsigned char* rgb, int width, int height, int ox, int oy,
                          int channel) {
  constexpr int W = 640, H = 480;
  const double sx = static_cast<double>(W) / width, sy = static_cast<double>(H) / height;
  const double left = ox * sx, right = (ox + 1) * sx, top = oy * sy, bottom = (oy + 1) * sy;
  double sum = 0;
  for (int y = static_cast<int>(top); y < H && y < bottom; ++y) {
    const double wy = std::min<double>(y + 1, bottom) - std::max<double>(y, top);
    for (int x = static_cast<int>(left); x < W && x < right; ++x)
      sum += wy * (std::min<double>(x + 1, right) - std::max<double>(x, left)) *
             SrgbLight(rgb[(y * W + x) * 3 + channel]);
  }
  return SrgbLevel(sum / (sx * sy));
}

}  // namespace nus::test
