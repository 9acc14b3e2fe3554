// Turns what curses reads from the terminal into the program's key codes: a
// character as its code page 437 byte, a cursor or function key as 0 and the
// PC's scan code. Curses stays out of this header so that callers need not
// see it.
#pragma once
#include <cstdint>

#include "console/keys.h"

namespace nus::term {

// One result of curses' get_wch: a character (functionKey false) or one of
// curses' KEY_ codes. False when the key has no code here and is dropped.
bool TranslateKey(bool functionKey, uint32_t value, KeyCode& key);

// ESC read together with a letter or digit: Alt with that key, which the PC
// gives as 0 and the key's scan code. False for any other character.
bool AltKey(uint32_t value, KeyCode& key);

// The code page 437 byte of a Unicode character, 0 when it has none.
uint8_t UnicodeToCp437(uint32_t value);

}  // namespace nus::term
