// Turns what curses reads from the terminal into the program's key codes: a
// character as its code page 437 byte, a cursor or function key as 0 and the
// PC's scan code. Curses stays out of this header so that callers need not
// see it. The codes themselves come from platform/shared/pc/pc_keyboard.h.
#pragma once
#include <cstdint>

#include "console/keys.h"

namespace nus::term {

// One result of curses' get_wch: a character (functionKey false) or one of
// curses' KEY_ codes. False when the key has no code here and is dropped.
bool TranslateKey(bool functionKey, uint32_t value, KeyCode& key);

// ESC read together with a letter, a digit or a punctuation key's character
// (but "["): Alt with that key; with a control character (Ctrl+Alt): Alt
// with the key Ctrl was held on. The PC gives both as 0 and the key's Alt
// scan code. False for any other character.
bool AltKey(uint32_t value, KeyCode& key);

}  // namespace nus::term
