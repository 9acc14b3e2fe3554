#include "frontend/host_select.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "frontend/system_console.h"
#include "platform/shared/system/redirected_input.h"
#if NUS_HAVE_SDL
#include "platform/sdl/sdl_host.h"
#endif
#if NUS_HAVE_TERMINAL
#include "platform/terminal/terminal_host.h"
#endif

namespace nus {

namespace {

constexpr char NOT_A_TERMINAL[] = "l'uscita standard non è un terminale";
constexpr char TRY_DESKTOP_OR_TERMINAL[] =
    "avviate il programma in una sessione grafica o in un terminale di almeno 80 colonne per 60 "
    "righe";

#if NUS_HAVE_TERMINAL
// The terminal host reads its keys from standard input. When that is neither
// a key file nor a terminal (the /dev/null of a launcher, a closed
// descriptor), the keys are to come from the terminal the screen is on, so
// standard input is opened on that terminal.
void KeysFromTheScreensTerminal() {
  if (StdinIsRedirected() || isatty(STDIN_FILENO)) return;
  const char* name = ttyname(STDOUT_FILENO);
  if (!name) return;
  const int fd = open(name, O_RDONLY | O_NOCTTY);
  if (fd < 0) return;
  if (fd != STDIN_FILENO) {
    dup2(fd, STDIN_FILENO);
    close(fd);
  }
}
#endif

std::unique_ptr<Host> NoDisplay(const HostOptions& options, const std::string& reason) {
  return MakeReportHost(options, reason);
}

#if NUS_HAVE_SDL && NUS_HAVE_TERMINAL
// Why the window gave way to the terminal: the window host hands its reason
// to the maker it was given, which has no other way back to the host that
// gave it. One window host a run.
std::string WindowsReason;

// The window host's report maker when the terminal is there to take over:
// the reason is kept, and the host made fails its display in silence.
std::unique_ptr<Host> KeepWindowsReason(const HostOptions& options, const std::string& reason) {
  WindowsReason = reason;
  return MakeReportHost(options, {});
}

// The window, or, should it still not open once the display has answered
// (a display in colours the window cannot draw in, say), the terminal
// standard output is: the next choice, as when there is no display at all.
// The window's reason is said once the terminal is not the program's: at
// the end, when the terminal has been given back, or at once, should the
// terminal not take the program either (then before the report).
class WindowElseTerminal final : public Host {
 public:
  explicit WindowElseTerminal(const HostOptions& options)
      : options_(options), window_(MakeSdlHost(options, KeepWindowsReason)), on_(window_.get()) {}
  ~WindowElseTerminal() override { RestoreDisplay(); }
  WindowElseTerminal(const WindowElseTerminal&) = delete;
  WindowElseTerminal& operator=(const WindowElseTerminal&) = delete;

  bool EnterDisplay() override {
    if (window_->EnterDisplay()) return true;
    window_->RestoreDisplay();
    reason_ = WindowsReason.empty() ? "la finestra non si apre" : WindowsReason;
    KeysFromTheScreensTerminal();
    terminal_ = MakeTerminalHost(options_);
    on_ = terminal_.get();
    if (terminal_->EnterDisplay()) return true;
    SayWindowsReason("");
    return false;
  }
  void Present(const GraphicsSurface& surface) override { on_->Present(surface); }
  KeyRead ReadKey(KeyCode& key) override { return on_->ReadKey(key); }
  TimeOfDay Now() override { return on_->Now(); }
  void Bell() override { on_->Bell(); }
  bool KeysRedirected() override { return on_->KeysRedirected(); }
  void WriteReport(std::string_view text) override { on_->WriteReport(text); }
  bool LessMotionWanted() override { return on_->LessMotionWanted(); }
  void RestoreDisplay() override {
    on_->RestoreDisplay();
    SayWindowsReason("; al suo posto si è usato il terminale");
  }

 private:
  void SayWindowsReason(const char* after) {
    if (reason_.empty() || said_) return;
    said_ = true;
    std::fprintf(stderr, "nusteligon: %s%s\n", reason_.c_str(), after);
    std::fflush(stderr);
  }

  const HostOptions options_;
  std::unique_ptr<Host> window_;
  std::unique_ptr<Host> terminal_;
  Host* on_;  // the host the program is on
  std::string reason_;  // the window's, once it gave way
  bool said_ = false;
};
#endif

}  // namespace

std::unique_ptr<Host> SelectHost(const HostOptions& options) {
  std::string noWindow;
#if NUS_HAVE_SDL
  if (options.choice != HostChoice::Terminal) {
    if (WindowCanOpen(noWindow)) {
#if NUS_HAVE_TERMINAL
      if (options.choice == HostChoice::Best && isatty(STDOUT_FILENO))
        return std::make_unique<WindowElseTerminal>(options);
#endif
      return MakeSdlHost(options, MakeReportHost);
    }
  }
#else
  noWindow =
      "questa versione del programma è stata compilata senza il supporto per la finestra "
      "grafica";
#endif
  if (options.choice == HostChoice::Window)
    return NoDisplay(options, "la finestra non si apre: " + noWindow +
                                  "; avviate il programma in una sessione grafica"
#if NUS_HAVE_TERMINAL
                                  " o provate --terminal"
#endif
    );

  const bool terminal = isatty(STDOUT_FILENO) != 0;
#if NUS_HAVE_TERMINAL
  if (terminal) {
    KeysFromTheScreensTerminal();
    return MakeTerminalHost(options);
  }
#endif
  if (options.choice == HostChoice::Terminal) {
#if NUS_HAVE_TERMINAL
    return NoDisplay(options,
                     std::string("--terminal richiede un terminale, ma ") + NOT_A_TERMINAL +
                         "; avviate il programma in un terminale, senza reindirizzarne l'uscita");
#else
    return NoDisplay(options,
                     "questa versione del programma è stata compilata senza il supporto per il "
                     "terminale");
#endif
  }
  return NoDisplay(options, "nessuno schermo disponibile: la finestra non si apre (" + noWindow +
                                ") e " +
                                (terminal ? std::string("questa versione non ha il supporto per il "
                                                        "terminale")
                                          : std::string(NOT_A_TERMINAL)) +
                                "; " + TRY_DESKTOP_OR_TERMINAL);
}

}  // namespace nus
