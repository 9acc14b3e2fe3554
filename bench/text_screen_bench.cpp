// Writing one 80-character line into the grid, against the floor of copying
// the same 80 cells of 8 x 8 glyph pixels with no text logic at all.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "console/font.h"
#include "console/host.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"

namespace nus {
namespace {

HeadlessHost& BenchHost() {
  static HeadlessHost host{{}};
  AttachHost(&host);
  return host;
}

void BM_WriteLine80(benchmark::State& state) {
  BenchHost();
  SetDisplayMode();
  SetTextGrid(80, 60);
  SetForeground(7);
  const std::string line =
      "    A) Importo da pagare in EURO              in LIRE              0123456789ABCD";
  for (auto _ : state) {
    SetCursor(30, 1);
    WriteLine(line);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WriteLine80);

void BM_Floor_CopyGlyphPixels80(benchmark::State& state) {
  static uint8_t cells[80][64];
  const std::string line =
      "    A) Importo da pagare in EURO              in LIRE              0123456789ABCD";
  for (int c = 0; c < 80; ++c)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        cells[c][y * 8 + x] = (FONT_8X8[static_cast<uint8_t>(line[c])][y] & (0x80 >> x)) ? 7 : 0;
  for (auto _ : state) {
    for (int c = 0; c < 80; ++c)
      for (int y = 0; y < 8; ++y) std::memcpy(&Surface.pixels[232 + y][c * 8], &cells[c][y * 8], 8);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Floor_CopyGlyphPixels80);

}  // namespace
}  // namespace nus
