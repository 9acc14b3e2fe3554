// Placeholder work screen until the calculator lands: ESC ends, R restarts.
#include "app/program.h"
#include "calculator/calculator_state.h"
#include "calculator/legend.h"
#include "calculator/main_loop.h"
#include "calculator/work_screen.h"
#include "console/keyboard.h"

namespace nus {

void ResetEntries() {}
void SetColourSet() {}
void ResetAmountsAndCursor() {}
void DrawFormLabels() {}
void DrawLegendAndFooter() {}
void RefreshWorkScreen() {}

void MainLoop() {
  for (;;) {
    RefreshWorkScreen();
    ++gRunCounters.passes;
    KeyCode key = PollKey();
    if (key.length != 1) continue;
    if (key.bytes[0] == 27) EndProgram();
    if (key.bytes[0] == 'R' || key.bytes[0] == 'r') return;
  }
}

}  // namespace nus
