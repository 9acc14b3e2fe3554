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

// Light in linear units of 1/65535 for each 8-bit sRGB level: the level
// decoded by the sRGB transfer curve and rounded. Given as numbers rather
// than computed with pow(), whose last bit differs between C libraries, so
// that every build blends to the same pixels.
constexpr uint16_t LINEAR_OF_LEVEL[256] = {
    0, 20, 40, 60, 80, 99, 119, 139, 159, 179, 199, 219,
    241, 264, 288, 313, 340, 367, 396, 427, 458, 491, 526, 562,
    599, 637, 677, 718, 761, 805, 851, 898, 947, 997, 1048, 1101,
    1156, 1212, 1270, 1330, 1391, 1453, 1517, 1583, 1651, 1720, 1790, 1863,
    1937, 2013, 2090, 2170, 2250, 2333, 2418, 2504, 2592, 2681, 2773, 2866,
    2961, 3058, 3157, 3258, 3360, 3464, 3570, 3678, 3788, 3900, 4014, 4129,
    4247, 4366, 4488, 4611, 4736, 4864, 4993, 5124, 5257, 5392, 5530, 5669,
    5810, 5953, 6099, 6246, 6395, 6547, 6700, 6856, 7014, 7174, 7335, 7500,
    7666, 7834, 8004, 8177, 8352, 8528, 8708, 8889, 9072, 9258, 9445, 9635,
    9828, 10022, 10219, 10417, 10619, 10822, 11028, 11235, 11446, 11658, 11873, 12090,
    12309, 12530, 12754, 12980, 13209, 13440, 13673, 13909, 14146, 14387, 14629, 14874,
    15122, 15371, 15623, 15878, 16135, 16394, 16656, 16920, 17187, 17456, 17727, 18001,
    18277, 18556, 18837, 19121, 19407, 19696, 19987, 20281, 20577, 20876, 21177, 21481,
    21787, 22096, 22407, 22721, 23038, 23357, 23678, 24002, 24329, 24658, 24990, 25325,
    25662, 26001, 26344, 26688, 27036, 27386, 27739, 28094, 28452, 28813, 29176, 29542,
    29911, 30282, 30656, 31033, 31412, 31794, 32179, 32567, 32957, 33350, 33745, 34143,
    34544, 34948, 35355, 35764, 36176, 36591, 37008, 37429, 37852, 38278, 38706, 39138,
    39572, 40009, 40449, 40891, 41337, 41785, 42236, 42690, 43147, 43606, 44069, 44534,
    45002, 45473, 45947, 46423, 46903, 47385, 47871, 48359, 48850, 49344, 49841, 50341,
    50844, 51349, 51858, 52369, 52884, 53401, 53921, 54445, 54971, 55500, 56032, 56567,
    57105, 57646, 58190, 58737, 59287, 59840, 60396, 60955, 61517, 62082, 62650, 63221,
    63795, 64372, 64952, 65535,
};

// The light at which the nearest sRGB level goes from v to v + 1: level
// v + 0.5 decoded, in the same units. Encoding rounds in sRGB levels, so a
// pure colour decoded and encoded again comes back exactly.
constexpr uint16_t LEVEL_THRESHOLD[255] = {
    10, 30, 50, 70, 90, 109, 129, 149, 169, 189, 209, 230,
    252, 276, 300, 326, 353, 382, 411, 442, 475, 508, 543, 580,
    618, 657, 697, 739, 783, 828, 874, 922, 971, 1022, 1075, 1129,
    1184, 1241, 1300, 1360, 1422, 1485, 1550, 1617, 1685, 1755, 1826, 1900,
    1975, 2051, 2130, 2210, 2292, 2375, 2460, 2547, 2636, 2727, 2819, 2914,
    3010, 3107, 3207, 3309, 3412, 3517, 3624, 3733, 3844, 3957, 4071, 4188,
    4306, 4427, 4549, 4673, 4800, 4928, 5058, 5190, 5325, 5461, 5599, 5739,
    5881, 6026, 6172, 6320, 6471, 6623, 6778, 6935, 7093, 7254, 7417, 7582,
    7750, 7919, 8090, 8264, 8440, 8618, 8798, 8980, 9165, 9351, 9540, 9731,
    9925, 10120, 10318, 10518, 10720, 10924, 11131, 11340, 11551, 11765, 11981, 12199,
    12419, 12642, 12867, 13094, 13324, 13556, 13790, 14027, 14266, 14508, 14751, 14998,
    15246, 15497, 15750, 16006, 16264, 16525, 16788, 17053, 17321, 17591, 17864, 18139,
    18416, 18696, 18979, 19264, 19551, 19841, 20134, 20429, 20726, 21026, 21329, 21634,
    21941, 22251, 22564, 22879, 23197, 23517, 23840, 24165, 24493, 24824, 25157, 25493,
    25831, 26172, 26516, 26862, 27211, 27562, 27916, 28273, 28632, 28994, 29359, 29726,
    30096, 30469, 30844, 31222, 31603, 31986, 32372, 32761, 33153, 33547, 33944, 34344,
    34746, 35151, 35559, 35970, 36383, 36799, 37218, 37640, 38064, 38492, 38922, 39354,
    39790, 40228, 40670, 41114, 41560, 42010, 42463, 42918, 43376, 43837, 44301, 44768,
    45237, 45709, 46185, 46663, 47144, 47628, 48114, 48604, 49097, 49592, 50091, 50592,
    51096, 51603, 52113, 52626, 53142, 53661, 54183, 54707, 55235, 55766, 56299, 56836,
    57375, 57918, 58463, 59012, 59563, 60118, 60675, 61235, 61799, 62365, 62935, 63507,
    64083, 64661, 65243,
};

// The sRGB level of every linear light value, built once from the
// thresholds by integer steps alone.
struct LevelOfLinear {
  uint8_t level[65536];
  LevelOfLinear() {
    int v = 0;
    for (uint32_t light = 0; light < 65536; ++light) {
      while (v < 255 && LEVEL_THRESHOLD[v] <= light) ++v;
      level[light] = static_cast<uint8_t>(v);
    }
  }
};

const LevelOfLinear& Encoder() {
  static const LevelOfLinear table;
  return table;
}

// One axis of the scaling: for each device pixel, the picture pixels it
// covers and how much of each, as integer weights that add up to the
// picture's size along the axis (ACROSS_TOTAL, DOWN_TOTAL) for every device
// pixel. Both axes together give each device pixel as the light of
// sum(wy * sum(wx * p)) / (ACROSS_TOTAL * DOWN_TOTAL).
struct Axis {
  int source = 0;          // picture pixels along the axis
  int out = -1;            // device pixels along the axis
  std::vector<int> begin;  // taps of device pixel o: begin[o] .. begin[o + 1]
  std::vector<int> tapSource;
  std::vector<uint32_t> tapWeight;
  std::vector<int> firstOut, lastOut;  // device pixels each picture pixel feeds

  void Tap(int s, uint32_t w) {
    if (w == 0) return;
    tapSource.push_back(s);
    tapWeight.push_back(w);
  }

  void Build(int sourceSize, int outSize) {
    if (sourceSize == source && outSize == out) return;
    source = sourceSize, out = outSize;
    begin.assign(static_cast<size_t>(out) + 1, 0);
    tapSource.clear();
    tapWeight.clear();
    // In units where a picture pixel is m long and a device pixel n (the
    // axis is n m long either way): device pixel o covers [o n, (o + 1) n),
    // picture pixel s covers [s m, (s + 1) m); the weight is their overlap.
    // Above one device pixel per picture pixel a device pixel overlaps one
    // picture pixel, or two where it straddles an edge between them.
    const int64_t n = source, m = out;
    for (int o = 0; o < out; ++o) {
      begin[static_cast<size_t>(o)] = static_cast<int>(tapSource.size());
      const int64_t from = o * n, to = (o + 1) * n;
      for (int64_t s = from / m; s < n && s * m < to; ++s)
        Tap(static_cast<int>(s),
            static_cast<uint32_t>(std::min((s + 1) * m, to) - std::max(s * m, from)));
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

  int Taps(int o) const {
    return begin[static_cast<size_t>(o) + 1] - begin[static_cast<size_t>(o)];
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

// Picture rows blended across, kept while the device rows that cover them
// are drawn: above one device pixel per picture pixel a picture row feeds
// one to three device rows, and is blended across once for all of them.
// Enough rows for every device row down to half size; a smaller picture
// blends each device pixel on its own.
constexpr int CACHED_ROWS = 4;
// The kept lights are divided by this much (at most 65535 x 80 each), so
// that a device pixel's sum over the rows (weights adding up to 480) stays
// inside 32 bits: 64-bit division is slow in WebAssembly. It costs under a
// hundredth of a step of light.
constexpr uint32_t CACHE_SCALE = 8;

// The working tables, kept from one frame to the next (the kept rows only
// within one call: the picture changes between calls).
struct Scaler {
  Axis across, down;
  std::vector<uint32_t> rowLight;  // CACHED_ROWS rows of device pixels, three lights each
  int cachedRow[CACHED_ROWS] = {};
};

Scaler Tables;

void Prepare(const PictureFit& fit) {
  Tables.across.Build(SCREEN_WIDTH, fit.width);
  Tables.down.Build(SCREEN_HEIGHT, fit.height);
  const size_t cache = static_cast<size_t>(fit.width) * 3 * CACHED_ROWS;
  if (Tables.rowLight.size() != cache) Tables.rowLight.assign(cache, 0);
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

// Each axis's weights add up to the picture's size along it; constants, so
// that the divisions compile to multiplications.
constexpr uint32_t ACROSS_TOTAL = SCREEN_WIDTH;
constexpr uint32_t DOWN_TOTAL = SCREEN_HEIGHT;

// The light of device pixel ox along one picture row, one channel: the
// covered pixels' light weighted by their overlap, at most 65535 x 640.
inline uint32_t RowLight(const unsigned char* row, const int* source, const uint32_t* weight,
                         int taps, int channel) {
  uint32_t light = 0;
  for (int t = 0; t < taps; ++t)
    light += weight[t] * LINEAR_OF_LEVEL[row[source[t] * 3 + channel]];
  return light;
}

// Area coverage: each device pixel the average of the light of the picture
// pixels it covers, each weighted by the area it covers, encoded back to
// sRGB. Averaging light rather than sRGB levels keeps a stroke's light the
// same wherever its edges fall between device pixels, so strokes of one
// width look one weight. A device pixel inside one picture pixel (every
// pixel but those on an edge, above one device pixel per picture pixel)
// is that pixel's colour, unblended.
void ScaleArea(const unsigned char* rgb, int ox0, int oy0, int ox1, int oy1, unsigned char* out,
               int stride, FitBytes order) {
  const Axis& across = Tables.across;
  const Axis& down = Tables.down;
  const uint8_t* level = Encoder().level;
  const int* xSource = across.tapSource.data();
  const uint32_t* xWeight = across.tapWeight.data();
  const size_t cacheRow = across.tapSource.empty() ? 0 : static_cast<size_t>(across.out) * 3;
  std::fill(Tables.cachedRow, Tables.cachedRow + CACHED_ROWS, -1);  // the picture may have changed
  for (int oy = oy0; oy < oy1; ++oy) {
    unsigned char* line = out + static_cast<std::ptrdiff_t>(oy) * stride;
    const int firstY = down.begin[static_cast<size_t>(oy)];
    const int rows = down.Taps(oy);
    const unsigned char* top =
        rgb + static_cast<std::ptrdiff_t>(down.tapSource[static_cast<size_t>(firstY)]) *
                  SCREEN_WIDTH * 3;
    if (rows > 1 && rows <= CACHED_ROWS) {
      // Consecutive picture rows, so no two share a slot.
      const uint32_t* light[CACHED_ROWS];
      uint32_t wy[CACHED_ROWS];
      for (int t = 0; t < rows; ++t) {
        const int sy = down.tapSource[static_cast<size_t>(firstY + t)];
        const int slot = sy % CACHED_ROWS;
        uint32_t* cached = Tables.rowLight.data() + static_cast<size_t>(slot) * cacheRow;
        if (Tables.cachedRow[slot] != sy) {
          const unsigned char* row = rgb + static_cast<std::ptrdiff_t>(sy) * SCREEN_WIDTH * 3;
          for (int ox = ox0; ox < ox1; ++ox) {
            const int firstX = across.begin[static_cast<size_t>(ox)];
            for (int c = 0; c < 3; ++c)
              cached[ox * 3 + c] =
                  (RowLight(row, xSource + firstX, xWeight + firstX, across.Taps(ox), c) +
                   CACHE_SCALE / 2) /
                  CACHE_SCALE;
          }
          Tables.cachedRow[slot] = sy;
        }
        light[t] = cached;
        wy[t] = down.tapWeight[static_cast<size_t>(firstY + t)];
      }
      constexpr uint32_t total = ACROSS_TOTAL * DOWN_TOTAL / CACHE_SCALE;
      for (int ox = ox0; ox < ox1; ++ox) {
        uint32_t sum[3] = {total / 2, total / 2, total / 2};
        for (int t = 0; t < rows; ++t)
          for (int c = 0; c < 3; ++c) sum[c] += wy[t] * light[t][ox * 3 + c];
        StorePixel(line + ox * 4, level[sum[0] / total], level[sum[1] / total],
                   level[sum[2] / total], order);
      }
      continue;
    }
    for (int ox = ox0; ox < ox1; ++ox) {
      const int firstX = across.begin[static_cast<size_t>(ox)];
      const int taps = across.Taps(ox);
      const int* source = xSource + firstX;
      const uint32_t* weight = xWeight + firstX;
      if (rows == 1) {
        const unsigned char* p = top + source[0] * 3;
        if (taps == 1 || (taps == 2 && std::memcmp(p, top + source[1] * 3, 3) == 0)) {
          StorePixel(line + ox * 4, p[0], p[1], p[2], order);
          continue;
        }
        constexpr uint32_t half = ACROSS_TOTAL / 2;
        StorePixel(line + ox * 4,
                   level[(RowLight(top, source, weight, taps, 0) + half) / ACROSS_TOTAL],
                   level[(RowLight(top, source, weight, taps, 1) + half) / ACROSS_TOTAL],
                   level[(RowLight(top, source, weight, taps, 2) + half) / ACROSS_TOTAL], order);
        continue;
      }
      // Up to 65535 x 640 x 480: past 32 bits.
      uint64_t light[3] = {0, 0, 0};
      for (int ty = firstY; ty < firstY + rows; ++ty) {
        const unsigned char* row =
            rgb +
            static_cast<std::ptrdiff_t>(down.tapSource[static_cast<size_t>(ty)]) * SCREEN_WIDTH * 3;
        const uint64_t wy = down.tapWeight[static_cast<size_t>(ty)];
        for (int c = 0; c < 3; ++c) light[c] += wy * RowLight(row, source, weight, taps, c);
      }
      constexpr uint64_t total = uint64_t{ACROSS_TOTAL} * DOWN_TOTAL;
      StorePixel(line + ox * 4, level[(light[0] + total / 2) / total],
                 level[(light[1] + total / 2) / total], level[(light[2] + total / 2) / total],
                 order);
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
  fit.filter = fit.wholeScale > 0 && fit.width == SCREEN_WIDTH * fit.wholeScale ? FitFilter::Exact
                                                                                 : FitFilter::Area;
  return fit;
}

FitRect ScalePictureRect(const unsigned char* rgb, const PictureFit& fit, int sourceX0,
                         int sourceY0, int sourceX1, int sourceY1, unsigned char* out,
                         int outStride, FitBytes order) {
  FitRect done{0, 0, 0, 0};
  if (fit.width <= 0 || fit.height <= 0) return done;
  if (fit.filter == FitFilter::Exact &&
      (fit.width != SCREEN_WIDTH * fit.wholeScale || fit.height != SCREEN_HEIGHT * fit.wholeScale))
    return done;
  Prepare(fit);
  int ox0 = 0, ox1 = 0, oy0 = 0, oy1 = 0;
  Tables.across.Span(sourceX0, sourceX1, ox0, ox1);
  Tables.down.Span(sourceY0, sourceY1, oy0, oy1);
  if (ox0 >= ox1 || oy0 >= oy1) return done;
  if (fit.filter == FitFilter::Exact)
    ScaleExact(rgb, fit.wholeScale, ox0, oy0, ox1, oy1, out, outStride, order);
  else
    ScaleArea(rgb, ox0, oy0, ox1, oy1, out, outStride, order);
  return {ox0, oy0, ox1 - ox0, oy1 - oy0};
}

void ScalePicture(const unsigned char* rgb, const PictureFit& fit, unsigned char* rgbaOut,
                  int outStride) {
  ScalePictureRect(rgb, fit, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, rgbaOut, outStride, FitBytes::Rgba);
}

}  // namespace nus
