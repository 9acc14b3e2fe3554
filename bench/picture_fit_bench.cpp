// Scaling the picture by the shared rule: a whole frame (a window opened,
// resized or put in full screen) at each filter, and the change of one idle
// pass (the address's row of cells), against the floor of writing the same
// device pixels with no scaling at all, and, at the scales between whole
// numbers, against the sharp-bilinear filter used before area coverage
// (bench/sharp_bilinear.h). Read the ratios: area / sharp and area / floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/sharp_bilinear.h"
#include "platform/shared/picture/picture_fit.h"

namespace nus {
namespace {

constexpr int W = 640;
constexpr int H = 480;

const std::vector<unsigned char>& Picture() {
  static const std::vector<unsigned char> picture = [] {
    std::vector<unsigned char> p(W * H * 3);
    uint32_t seed = 1;
    for (auto& v : p) {
      seed = seed * 1664525u + 1013904223u;
      v = static_cast<unsigned char>(seed >> 24);
    }
    return p;
  }();
  return picture;
}

// Areas: 1280 x 960 (exact, twice), 1366 x 768 (1.6 times), 1920 x 1080
// (2.25 times), 1920 x 947 (a maximised browser, 1.97 times), 640 x 400
// (below once).
void Areas(benchmark::internal::Benchmark* b) {
  b->Args({1280, 960})->Args({1366, 768})->Args({1920, 1080})->Args({1920, 947})->Args({640, 400});
}

void BM_ScaleWholeFrame(benchmark::State& state) {
  const PictureFit fit =
      FitPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  std::vector<unsigned char> out(static_cast<size_t>(fit.width) * fit.height * 4);
  for (auto _ : state) {
    ScalePictureRect(Picture().data(), fit, 0, 0, W, H, out.data(), fit.width * 4, FitBytes::Bgra);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * fit.width * fit.height);
}
BENCHMARK(BM_ScaleWholeFrame)->Apply(Areas);

// What the work screen changes on every idle pass: the address, text row 34,
// columns 51 to 68.
void BM_ScaleAddressRow(benchmark::State& state) {
  const PictureFit fit =
      FitPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  std::vector<unsigned char> out(static_cast<size_t>(fit.width) * fit.height * 4);
  for (auto _ : state) {
    ScalePictureRect(Picture().data(), fit, 400, 264, 544, 272, out.data(), fit.width * 4,
                     FitBytes::Bgra);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleAddressRow)->Apply(Areas);

// The filter of before, on the same device pixels, where it applied (above
// once, between whole numbers).
void Between(benchmark::internal::Benchmark* b) {
  b->Args({1366, 768})->Args({1920, 1080})->Args({1920, 947});
}

void BM_SharpBilinearWholeFrame(benchmark::State& state) {
  const PictureFit fit =
      FitPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  std::vector<unsigned char> out(static_cast<size_t>(fit.width) * fit.height * 4);
  for (auto _ : state) {
    bench::ScaleSharpBilinear(Picture().data(), fit.width, fit.height, 0, 0, fit.width,
                              fit.height, out.data(), fit.width * 4);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * fit.width * fit.height);
}
BENCHMARK(BM_SharpBilinearWholeFrame)->Apply(Between);

void BM_SharpBilinearAddressRow(benchmark::State& state) {
  const PictureFit fit =
      FitPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  std::vector<unsigned char> out(static_cast<size_t>(fit.width) * fit.height * 4);
  // The device pixels the area filter redraws for the row.
  const FitRect r = ScalePictureRect(Picture().data(), fit, 400, 264, 544, 272, out.data(),
                                     fit.width * 4, FitBytes::Bgra);
  for (auto _ : state) {
    bench::ScaleSharpBilinear(Picture().data(), fit.width, fit.height, r.x, r.y, r.x + r.width,
                              r.y + r.height, out.data(), fit.width * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SharpBilinearAddressRow)->Apply(Between);

// The floor: the same device pixels written from a row already made, one
// copy per row.
void BM_Floor_WriteWholeFrame(benchmark::State& state) {
  const PictureFit fit =
      FitPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  std::vector<unsigned char> out(static_cast<size_t>(fit.width) * fit.height * 4);
  std::vector<unsigned char> row(static_cast<size_t>(fit.width) * 4, 0x55);
  for (auto _ : state) {
    for (int y = 0; y < fit.height; ++y)
      std::memcpy(&out[static_cast<size_t>(y) * fit.width * 4], row.data(), row.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * fit.width * fit.height);
}
BENCHMARK(BM_Floor_WriteWholeFrame)->Apply(Areas);

}  // namespace
}  // namespace nus
