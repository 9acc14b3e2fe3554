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

// A control sequence the terminal sent (ESC and "[" read together) that the
// terminal's description does not name, so curses passed it on character by
// character: a key of another terminal type, a key with modifiers, a
// report. Its characters after the "[" are fed here one by one. It must
// never count as ESC, which ends the program, nor as typed digits: the
// arrows, Home and End of a terminal in its normal cursor mode (ESC [ A)
// give those keys, every other sequence is dropped whole.
struct ControlSequence {
  bool open = false;
  bool plain = true;  // no parameter or intermediate character yet
  int length = 0;
};

enum class SequenceStep {
  More,     // part of the sequence, which goes on
  Key,      // the end of a sequence that gives `key`
  Dropped,  // the end of a sequence with no key here
  NotPart,  // not part of it: the sequence is given up, the input is itself
};

SequenceStep FeedSequence(ControlSequence& sequence, bool functionKey, uint32_t value,
                          KeyCode& key);

}  // namespace nus::term
