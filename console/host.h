// What the program needs of a machine, as one small interface. Everything
// outside platform/ talks to the machine only through this, so the core stays
// deterministic: the same keys and the same clock give the same pixels.
#pragma once
#include <string_view>

#include "console/keyboard.h"
#include "console/text_screen.h"

namespace nus {

enum class KeyRead { None, Key, EndOfInput };

class Host {
 public:
  virtual ~Host() = default;
  // Takes the display over in 640 x 480 with 16 colours; false if it cannot.
  virtual bool EnterDisplay() = 0;
  // Everything drawn so far must be on view by the time the host next returns
  // from ReadKey or Now. The host may keep the reference and copy lazily.
  virtual void Present(const GraphicsSurface& surface) = 0;
  // One waiting key, without waiting for the user (a host may rest until its
  // next display refresh). EndOfInput: redirected input is used up.
  virtual KeyRead ReadKey(KeyCode& key) = 0;
  // Time of day, advancing once per PC timer tick.
  virtual TimeOfDay Now() = 0;
  virtual void Bell() = 0;
  // True when keys come from a redirected file rather than a keyboard.
  virtual bool KeysRedirected() = 0;
  // Text for the user outside the surface (the fatal report).
  virtual void WriteReport(std::string_view text) = 0;
  // Puts the display back as it was before EnterDisplay. Safe to call twice.
  virtual void RestoreDisplay() = 0;
};

void AttachHost(Host* host);
Host& CurrentHost();

}  // namespace nus
