#include "app/program.h"

#include "calculator/calculator_state.h"
#include "calculator/legend.h"
#include "calculator/work_screen.h"
#include "console/failure.h"
#include "console/text_screen.h"
#include "presentation/banner.h"
#include "presentation/splash.h"

namespace nus {

KeyOutcome StartWorkScreen() {
  ClearScreen();
  ResetEntries();
  SetColourSet();
  TitleBanner();
  DrawFormLabels();
  DrawLegendAndFooter();
  ResetAmountsAndCursor();
  return MainLoop();
}

void EndProgram() { RestoreAndExit(0); }

int RunProgram(Host& host) {
  // Held until RunProgram is left, by its return or by anything that
  // unwinds through it: the host is not asked for anything afterwards.
  const HostAttachment attached(host);
  try {
    SetDisplayMode();
    SetTextGrid(80, 60);
    ClearScreen();
    SplashSequence();
    // R leaves the main loop and the work screen starts over here: a loop,
    // never a nested call, so any number of restarts leaves nothing behind.
    while (StartWorkScreen() == KeyOutcome::Restart) {
    }
    EndProgram();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace nus
