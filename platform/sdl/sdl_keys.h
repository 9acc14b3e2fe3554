// Turns the window's key events into the PC's key codes: characters as the
// layout types them (SDL text input), and 0 + scan code for the keys that
// have no character, with the PC's codes for their Shift, Ctrl and Alt forms
// (platform/shared/pc/pc_keyboard.h); this file only names the PC key of an SDL key.
#pragma once
#include <SDL.h>

#include "console/keys.h"
#include "platform/shared/pc/pc_keyboard.h"

namespace nus {

struct SdlKeyTranslator {
  // Set by a key press that has been answered already (or that the PC gives
  // nothing for): the text event the same press brings is then dropped.
  bool swallowText = false;
  // The digit a plain press of a digit key stands for, until its text comes:
  // after a dead key the desktop may make it into a character the PC does
  // not have (^ then 1 gives a superscript one), and the digit is typed.
  char digitOfPress = 0;

  // Feeds one event; keys found go into the queue (a full queue loses them).
  void Feed(const SDL_Event& event, KeyQueue& queue);
};

}  // namespace nus
