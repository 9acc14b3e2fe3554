// How a browser key press becomes the key the program would have read from a
// PC keyboard. Kept free of any browser header so the native tests can check
// the table. The PC's codes come from platform/shared/pc/pc_keyboard.h; this file
// names the PC key of a browser key and says which keys the page keeps.
#pragma once
#include "console/keys.h"

namespace nus {

// The parts of a DOM KeyboardEvent the mapping looks at.
struct BrowserKey {
  const char* key = "";   // KeyboardEvent.key, UTF-8: "a", "Enter", "ArrowUp"
  const char* code = "";  // KeyboardEvent.code, the physical key: "KeyA", "Numpad8"
  int location = 0;       // 0 standard, 1 left, 2 right, 3 numeric keypad
  bool ctrl = false, shift = false, alt = false, meta = false;
  bool altGraph = false;  // getModifierState("AltGraph"): AltGr is held
};

struct MappedKey {
  bool deliver = false;  // false: the PC would have delivered nothing
  KeyCode key;
  bool preventDefault = false;  // the page keeps the key from the browser
};

MappedKey MapBrowserKey(const BrowserKey& event);

// The key an on-screen button stands for, by its token in the replay script
// language ("0" to "9", "{UP}", "{DOWN}", "{LEFT}", "{RIGHT}", "C", "{BS}",
// "I", "R", "{ESC}"): exactly what the PC keyboard gives for that key.
// deliver is false for any other text.
MappedKey KeyForToken(const char* token);

// The key of the first character of UTF-8 text that came to the page as
// input rather than as a key press (a paste, an input method, dictation):
// the key press that types that character, as MapBrowserKey has it, no
// modifier held. Returns the character's length in bytes, 0 at the end of
// the text or at a malformed sequence, which ends it.
int KeyForTextCharacter(const char* text, MappedKey& mapped);

}  // namespace nus
