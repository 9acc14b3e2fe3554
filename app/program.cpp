#include "app/program.h"

#include "app/arrow_keys.h"
#include "calculator/calculator_state.h"
#include "calculator/legend.h"
#include "calculator/main_loop.h"
#include "calculator/work_screen.h"
#include "console/failure.h"
#include "console/text_screen.h"
#include "help/pager.h"
#include "presentation/banner.h"
#include "presentation/splash.h"

namespace nus {

KeyCode KEY_UP;
KeyCode KEY_DOWN;
KeyCode KEY_LEFT;
KeyCode KEY_RIGHT;

void BuildArrowKeys() {
  const KeyCode nul = CharKey(0);
  auto withLetter = [&](char letter) {
    KeyCode k = nul;
    k.bytes[1] = static_cast<uint8_t>(letter);
    k.length = 2;
    return k;
  };
  KEY_UP = withLetter('H');
  KEY_DOWN = withLetter('P');
  KEY_LEFT = withLetter('K');
  KEY_RIGHT = withLetter('M');
}

void StartWorkScreen() {
  ClearScreen();
  ResetEntries();
  HelpPage = 0;
  SetColourSet();
  TitleBanner();
  DrawFormLabels();
  DrawLegendAndFooter();
  ResetAmountsAndCursor();
  MainLoop();
}

void EndProgram() { EndProcess(0); }

int RunProgram(Host& host) {
  AttachHost(&host);
  try {
    SetDisplayMode();
    SetTextGrid(80, 60);
    ClearScreen();
    BuildArrowKeys();
    SplashSequence();
    // R leaves the main loop and the work screen starts over here: a loop,
    // never a nested call, so any number of restarts leaves nothing behind.
    for (;;) StartWorkScreen();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace nus
