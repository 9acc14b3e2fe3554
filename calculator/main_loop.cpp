// Key handling of the work screen: the main loop's pass, the key dispatch in
// its fixed order of tests, and the field cursor's moves. The edits
// themselves (digits, C, Backspace) are the arithmetic's.
#include "calculator/main_loop.h"

#include "calculator/arithmetic.h"
#include "calculator/calculator_state.h"
#include "calculator/work_screen.h"
#include "console/beep.h"
#include "console/run_counters.h"
#include "help/pager.h"

namespace nus {

namespace {

constexpr uint8_t KEY_ESC = 27;
constexpr uint8_t KEY_BACKSPACE = 8;

bool IsChar(const KeyCode& key, uint8_t code) { return key.length == 1 && key.bytes[0] == code; }

void EditActiveField(std::string_view text) {
  if (!EditField(FieldCursor.row, FieldCursor.column, text)) Beep();
}

}  // namespace

KeyOutcome MainLoop() {
  for (;;) {
    const KeyOutcome outcome = MainLoopPass();
    if (outcome != KeyOutcome::Continue) return outcome;
  }
}

KeyOutcome MainLoopPass() {
  RefreshWorkScreen();
  ++Counters.passes;
  const KeyCode key = PollKey();
  if (key.Empty()) return KeyOutcome::Continue;
  return DispatchKey(key);
}

KeyOutcome DispatchKey(const KeyCode& key) {
  // A digit is looked for before anything else; a two-byte key never is one.
  if (key.length == 1 && key.bytes[0] >= '0' && key.bytes[0] <= '9') {
    const char digit = static_cast<char>(key.bytes[0]);
    EditActiveField(std::string_view(&digit, 1));
    return KeyOutcome::Continue;
  }

  // Every a-z becomes its capital, the scan code of a two-byte key included,
  // so 0 followed by 'h', 'k', 'm' or 'p' acts as an arrow. Kept as it was.
  KeyCode upper = key;
  for (int i = 0; i < upper.length; ++i) {
    if (upper.bytes[i] >= 'a' && upper.bytes[i] <= 'z')
      upper.bytes[i] = static_cast<uint8_t>(upper.bytes[i] - 32);
  }

  // ESC and R are handed back for RunProgram to act on.
  if (IsChar(upper, KEY_ESC)) return KeyOutcome::End;
  if (IsChar(upper, 'I')) {
    ShowNextHelpPage(HelpPage, ColourSet.labelColour);
    return KeyOutcome::Continue;
  }
  if (IsChar(upper, 'R')) return KeyOutcome::Restart;

  if (IsChar(upper, 'C')) {
    if (!ClearField(FieldCursor.row, FieldCursor.column)) Beep();
    return KeyOutcome::Continue;
  }
  if (IsChar(upper, KEY_BACKSPACE)) {
    const EraseResult erased = EraseLastDigit(FieldCursor.row, FieldCursor.column);
    if (erased == EraseResult::Refused) Beep();
    // An empty string takes no Backspace; the key goes on to the arrow test,
    // which it never matches.
    if (erased != EraseResult::Nothing) return KeyOutcome::Continue;
  }
  if (upper == KEY_UP || upper == KEY_DOWN || upper == KEY_LEFT || upper == KEY_RIGHT) {
    MoveFieldCursor(upper);
  }
  return KeyOutcome::Continue;
}

void MoveFieldCursor(const KeyCode& arrow) {
  if (arrow == KEY_LEFT) --FieldCursor.column;
  if (arrow == KEY_RIGHT) ++FieldCursor.column;
  if (arrow == KEY_UP) --FieldCursor.row;
  if (arrow == KEY_DOWN) ++FieldCursor.row;
  if (FieldCursor.column > 1) FieldCursor.column = 0;
  if (FieldCursor.column < 0) FieldCursor.column = 1;
  if (FieldCursor.row > 4) FieldCursor.row = 0;
  if (FieldCursor.row < 0) FieldCursor.row = 4;
}

}  // namespace nus
