// One formatted amount (format plus drawing its twelve glyphs), against the
// floor of std::to_chars of the same double plus a plain copy of the same
// glyph pixels.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>

#include "console/amount_format.h"
#include "console/font.h"
#include "console/host.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"

namespace nus {
namespace {

constexpr double TYPICAL = 12345.67;

void BM_WriteFormattedEuro(benchmark::State& state) {
  static HeadlessHost host{{}};
  AttachHost(&host);
  SetDisplayMode();
  SetTextGrid(80, 60);
  SetForeground(10);
  double value = TYPICAL;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    SetCursor(15, 33);
    WriteFormatted(EURO_MASK, value);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WriteFormattedEuro);

void BM_Floor_ToCharsAndGlyphCopy(benchmark::State& state) {
  const char field[] = "    12345.67";
  static uint8_t glyphs[12][64];
  for (int c = 0; c < 12; ++c)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        glyphs[c][y * 8 + x] = (FONT_8X8[static_cast<uint8_t>(field[c])][y] & (0x80 >> x)) ? 10 : 0;
  double value = TYPICAL;
  char text[40];
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    auto r = std::to_chars(text, text + sizeof text, value);
    benchmark::DoNotOptimize(r.ptr);
    for (int c = 0; c < 12; ++c)
      for (int y = 0; y < 8; ++y)
        std::memcpy(&Surface.pixels[112 + y][256 + c * 8], &glyphs[c][y * 8], 8);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Floor_ToCharsAndGlyphCopy);

}  // namespace
}  // namespace nus
