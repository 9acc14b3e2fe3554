#include "frontend/host_select.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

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

}  // namespace

std::unique_ptr<Host> SelectHost(const HostOptions& options) {
  std::string noWindow;
#if NUS_HAVE_SDL
  if (options.choice != HostChoice::Terminal) {
    if (WindowCanOpen(noWindow)) return MakeSdlHost(options, MakeReportHost);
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
