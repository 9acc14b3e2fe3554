// What the program needs of a machine, as one small interface. Everything
// outside platform/ talks to the machine only through this, so the core stays
// deterministic: the same keys and the same clock give the same pixels.
#pragma once
#include <string_view>

#include "console/clock.h"
#include "console/keys.h"
#include "console/text_screen.h"

namespace nus {

enum class KeyRead { None, Key, EndOfInput };

// The contract between the core and a host.
//
// Order of calls. RunProgram attaches the host before anything else and
// detaches it when it is left, so nothing is asked of it afterwards. The
// first call is always EnterDisplay, made once. When it succeeds, the
// program runs: Present, ReadKey, Now and Bell come in any order and number,
// all from the one thread of the program, until the program ends. When it
// fails, the fatal report follows at once: WriteReport, KeysRedirected,
// ReadKey until a key (or the end of input), WriteReport again, and the end.
// Every end, whatever its cause, is one call of RestoreDisplay, then no call
// more.
//
// How the program ends. RestoreAndExit (console/failure.h) calls RestoreDisplay
// and throws ProgramExit, which unwinds to RunProgram. Besides the core
// (ESC, the end of input, a failure), a host may end the program itself from
// inside ReadKey or Now, and only there: a closed window, a terminal that
// hung up, a capture that could not be written. It calls RestoreAndExit with the
// status to return and must then be ready to have RestoreDisplay called at
// once; the exception passes through the host's own frames, never through a
// C library's callback, so RestoreAndExit is called from the host's own code
// (for example while handling the events it has just fetched), never from a
// callback the library makes.
//
// Every method is called with the host attached and never re-entered.
class Host {
 public:
  virtual ~Host() = default;

  // Takes the display over in 640 x 480 with 16 colours; false if it cannot
  // (then nothing is presented, and the fatal report and RestoreDisplay
  // follow). Called once, first.
  virtual bool EnterDisplay() = 0;

  // Hands over the surface after something was drawn on it: the core calls
  // it right before ReadKey or Now whenever the surface has changed since the
  // last call, and at no other time. Everything drawn so far must be on view
  // by the time the host next returns from ReadKey or Now; it may show it
  // later than this call (at its next display refresh). The surface is always
  // the same object and stays valid until RestoreDisplay, so the host may
  // keep the reference and copy lazily. Never called after a failed
  // EnterDisplay.
  virtual void Present(const GraphicsSurface& surface) = 0;

  // One waiting key, without waiting for the user: Key with `key` set, or
  // None (whatever `key` holds then means nothing). A host may rest until its next display
  // refresh (this is where the program's endless loops give the machine
  // back) but no longer. EndOfInput: redirected input is used up; the core
  // then ends the program with status 0 (in the fatal report: ends the wait).
  // Called by every keyboard poll, so up to once per work-screen pass. May
  // end the program (see above).
  virtual KeyRead ReadKey(KeyCode& key) = 0;

  // Time of day, advancing once per PC timer tick (TimeOfDayAtTick of whole
  // ticks). Called by the presentation's timing loops, which read it without
  // polling the keyboard between: a host that gives the machine back only
  // in ReadKey has to rest here too when no ReadKey came since the last
  // reading. May end the program (see above).
  virtual TimeOfDay Now() = 0;

  // One short beep for a refused edit; returns at once (the sound may go on
  // playing). Only while the program runs.
  virtual void Bell() = 0;

  // True when keys come from a redirected file rather than a keyboard. Asked
  // by the fatal report before its key wait (typed-ahead keys are dropped
  // from a keyboard, not from a file).
  virtual bool KeysRedirected() = 0;

  // Text for the user outside the surface: only the fatal report, in two
  // calls (the report, then a line end after its key). The display may be
  // entered or not, depending on which console call failed.
  virtual void WriteReport(std::string_view text) = 0;

  // Puts the display back as it was before EnterDisplay and lets go of the
  // surface. Called once at every end, also after a failed EnterDisplay or
  // none at all, so it must cope with a display never entered; safe to call
  // twice.
  virtual void RestoreDisplay() = 0;
};

// The host every console call goes to. RunProgram attaches its host for as
// long as it runs and detaches it on every way out, so no call can reach a
// host that has gone. AttachHost(nullptr) detaches. A console call with no
// host attached is a fault of its caller: CurrentHost then ends the process
// with a message on standard error that says so.
void AttachHost(Host* host);
Host& CurrentHost();

// Attaches a host for the life of a scope and, when the scope is left by
// return or by exception, puts back the one attached before it (none, in
// the program).
class HostAttachment {
 public:
  explicit HostAttachment(Host& host);
  ~HostAttachment();
  HostAttachment(const HostAttachment&) = delete;
  HostAttachment& operator=(const HostAttachment&) = delete;

 private:
  Host* previous_;
};

// Presents the surface if anything was drawn since it was last handed over.
// Called before every ReadKey and Now, so the screen is on view whenever the
// program waits on either.
void HandOverSurface(Host& host);

}  // namespace nus
