// The four arrow key codes, built once at start-up and compared against by the
// work screen's key handling.
#pragma once
#include "console/keyboard.h"

namespace nus {

extern KeyCode KEY_UP;
extern KeyCode KEY_DOWN;
extern KeyCode KEY_LEFT;
extern KeyCode KEY_RIGHT;

void BuildArrowKeys();

}  // namespace nus
