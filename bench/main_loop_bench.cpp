// One whole pass of the work screen's main loop on the headless host (ten
// amounts, six totals and the address rewritten, then a poll that finds no
// key), against the floor of copying the same 202 glyph cells of 8 x 8
// pixels into the surface with no text or format logic at all.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "calculator/arithmetic.h"
#include "calculator/calculator_state.h"
#include "calculator/legend.h"
#include "calculator/main_loop.h"
#include "calculator/work_screen.h"
#include "console/font.h"
#include "console/host.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"

namespace nus {
namespace {

// Ten amounts (5 x 12 + 5 x 11 cells), six totals (3 x 12 + 3 x 11), the
// 18-cell address.
constexpr int PASS_CELLS = 5 * 12 + 5 * 11 + 3 * 12 + 3 * 11 + 18;
static_assert(PASS_CELLS == 202);

// A host whose keyboard never has a key: one wait longer than any run.
HeadlessHost& IdleHost() {
  static HeadlessHost host{[] {
    std::vector<ScriptEvent> events(1);
    events[0].kind = ScriptEvent::Kind::Wait;
    events[0].count = std::numeric_limits<uint64_t>::max();
    return events;
  }()};
  return host;
}

void StartFormWithASale() {
  AttachHost(&IdleHost());
  SetDisplayMode();
  SetTextGrid(80, 60);
  ClearScreen();
  ResetEntries();
  SetColourSet();
  DrawFormLabels();
  DrawLegendAndFooter();
  ResetAmountsAndCursor();
  for (char d : {'1', '2', '5', '0'}) EditField(ROW_A, COLUMN_EURO, {&d, 1});
  for (char d : {'1', '0', '0', '0'}) EditField(ROW_B1, COLUMN_EURO, {&d, 1});
  for (char d : {'5', '0', '0', '0'}) EditField(ROW_B2, COLUMN_LIRE, {&d, 1});
  EditField(ROW_C1, COLUMN_EURO, "8");
}

void BM_MainLoopPass(benchmark::State& state) {
  StartFormWithASale();
  for (auto _ : state) {
    benchmark::DoNotOptimize(MainLoopPass());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MainLoopPass);

void BM_Floor_BlitPassCells(benchmark::State& state) {
  StartFormWithASale();
  // The glyphs of the cells one pass writes, drawn once beforehand, and where
  // the pass puts them.
  static uint8_t glyphs[PASS_CELLS][64];
  static int cellRow[PASS_CELLS], cellColumn[PASS_CELLS];
  int n = 0;
  auto add = [&](int row, int column, int width) {
    for (int i = 0; i < width; ++i, ++n) {
      cellRow[n] = row;
      cellColumn[n] = column + i;
      const uint8_t ch = static_cast<uint8_t>('0' + n % 10);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) glyphs[n][y * 8 + x] = (FONT_8X8[ch][y] & (0x80 >> x)) ? 10 : 0;
    }
  };
  for (int r = 0; r < AMOUNT_ROWS; ++r) {
    add(AMOUNT_SCREEN_ROW[r], AMOUNT_SCREEN_COLUMN[COLUMN_EURO], 12);
    add(AMOUNT_SCREEN_ROW[r], AMOUNT_SCREEN_COLUMN[COLUMN_LIRE], 11);
  }
  for (int k = 0; k < TOTAL_ROWS; ++k) {
    add(TOTAL_SCREEN_ROW[k], AMOUNT_SCREEN_COLUMN[COLUMN_EURO], 12);
    add(TOTAL_SCREEN_ROW[k], AMOUNT_SCREEN_COLUMN[COLUMN_LIRE], 11);
  }
  add(ADDRESS_ROW, ADDRESS_COLUMN, 18);
  for (auto _ : state) {
    for (int i = 0; i < PASS_CELLS; ++i) {
      const int top = (cellRow[i] - 1) * 8, left = (cellColumn[i] - 1) * 8;
      for (int y = 0; y < 8; ++y) std::memcpy(&Surface.pixels[top + y][left], &glyphs[i][y * 8], 8);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Floor_BlitPassCells);

}  // namespace
}  // namespace nus
