// The terminal host. One terminal cell per text cell: a cell holding a
// character shows it, a cell holding graphics shows a 2 x 2 block character.
// Curses does the terminal descriptions, the key sequences and the minimal
// output; this file paces it (only changed cells, at most about 60 frames a
// second and none before the terminal has taken the last, resting in the key
// wait between frames) and makes sure the terminal is handed back as it
// was, whichever way the program ends or pauses: ESC, the end of redirected
// keys, Ctrl+C, Ctrl+\, any signal whose default is to end the process, and
// Ctrl+Z (handed back while stopped, taken again and redrawn on return). On
// a terminal without an alternate screen what was drawn is cleared before
// the terminal is handed back.
#include "platform/terminal/terminal_host.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
// term.h defines short macros for every capability; the two that clash with
// ordinary names here go.
#undef lines
#undef columns

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/failure.h"
#include "platform/shared/host_options.h"
#include "platform/shared/presenter.h"
#include "platform/shared/system/ending_signals.h"
#include "platform/shared/system/one_key.h"
#include "platform/shared/system/redirected_input.h"
#include "platform/shared/text/user_text.h"
#include "platform/terminal/link_budget.h"
#include "platform/terminal/terminal_draw.h"
#include "platform/terminal/terminal_keys.h"

namespace nus {

namespace {

using term::CellFor;
using term::ColourDepth;
using term::ColourPlan;
using term::TermCell;

constexpr int NEEDED_ROWS = SHADOW_ROWS;
constexpr int NEEDED_COLUMNS = GRID_COLUMNS;
// The terminal is drawn at most this often, whatever the program's pace.
constexpr int FRAMES_PER_SECOND = 60;
constexpr int ESC_DELAY_MS = 25;
constexpr int REPORT_KEY_WAIT_MS = 50;
// The device status question and the terminal's answer (see link_budget.h);
// curses reads the answer as a key of the program's own numbering.
constexpr char STATUS_QUESTION[] = "\x1b[5n";
constexpr char STATUS_ANSWER[] = "\x1b[0n";
constexpr int STATUS_ANSWER_KEY = KEY_MAX + 3000;
// How long the way out waits for answers still on their way, which would
// otherwise reach the shell as typed text.
constexpr int LAST_ANSWER_WAIT_MS = 1500;

// What the signal handlers share with the rest of the host, in one record.
// The handlers only read it (with async-signal-safe calls) and change the
// flags; everything else in it is written while screenTaken is 0, before the
// handlers could act on it.
struct HandlerShared {
  // The terminal (standard output), and its settings from before the
  // take-over: the settings are written by EnterDisplay before curses
  // starts; read by GiveTerminalBack and whenever the host hands back.
  const int outFd = STDOUT_FILENO;
  termios outSaved{};
  // The bytes that undo the take-over without curses: written by
  // RecordRestoreBytes in EnterDisplay once curses has the terminal, just
  // before screenTaken goes to 1; read by GiveTerminalBack from any handler.
  char restoreBytes[256] = {};
  size_t restoreLength = 0;
  // Plain attributes and colours, then a clear screen: for a terminal
  // without an alternate screen, whose normal screen would keep the last
  // frame. Written with restoreBytes; also written out by the host itself
  // whenever it hands the screen back.
  char clearBytes[64] = {};
  size_t clearLength = 0;
  // Curses owns the terminal: set by EnterDisplay and by Suspend on the way
  // back; cleared by LeaveScreen, Suspend and GiveTerminalBack.
  volatile sig_atomic_t screenTaken = 0;
  // The size is to be asked again and all redrawn: set by the SIGWINCH and
  // SIGCONT handlers and by Suspend; cleared by CatchUp.
  volatile sig_atomic_t resized = 0;
  // SIGTSTP came while the screen was taken: set by its handler; cleared by
  // Suspend, which the next service calls.
  volatile sig_atomic_t suspendWanted = 0;
};
HandlerShared Shared;

void GiveTerminalBack() {
  if (Shared.screenTaken) {
    if (Shared.restoreLength > 0 &&
        write(Shared.outFd, Shared.restoreBytes, Shared.restoreLength) < 0) {
      // Nothing more can be done from here: the terminal is gone.
    }
    tcsetattr(Shared.outFd, TCSADRAIN, &Shared.outSaved);
    Shared.screenTaken = 0;
  }
  LeaveOneKeyMode();
}

// A signal from outside, a crash, Ctrl+C: put the terminal back, then die
// of the same signal with its default action, so the parent sees why.
void OnEndingSignal(int sig) {
  GiveTerminalBack();
  EndBySignal(sig);
}

void OnResize(int) { Shared.resized = 1; }

// Back from a stop (fg, SIGCONT): the terminal may have been used by others
// meanwhile, so its modes are set again and everything is drawn anew (or,
// in the report's key wait, the one-key mode is set again).
void OnContinue(int) {
  Shared.resized = 1;
  RetakeOneKeyMode();
}

// Ctrl+Z or SIGTSTP from outside. Handing the screen back takes curses,
// which a handler must not call, so the stop happens at the host's next
// service, at most a frame away (the program polls all the time). Outside
// the screen (the report's key wait) the handler hands the terminal's mode
// back and stops at once.
void OnSuspend(int) {
  if (Shared.screenTaken) {
    Shared.suspendWanted = 1;
    return;
  }
  StopInOneKeyMode();
}

// Installed before curses starts, so that curses leaves these signals to us.
void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  CatchEndingSignals(OnEndingSignal);
  CatchSignal(SIGWINCH, OnResize, SA_RESTART);
  CatchSignal(SIGCONT, OnContinue, SA_RESTART);
  CatchSignal(SIGTSTP, OnSuspend, SA_RESTART);
}

// The terminal's own interrupt, quit and suspend characters (Ctrl+C,
// Ctrl+\ and Ctrl+Z unless stty says otherwise), or -1 where it had none.
// Raw mode delivers them as bytes; they act as the terminal would have acted.
int SpecialByte(const termios& settings, int index) {
  if (!(settings.c_lflag & ISIG)) return -1;
  const cc_t value = settings.c_cc[index];
  if (value == static_cast<cc_t>(_POSIX_VDISABLE)) return -1;
  return value;
}

// What the terminal driver does with those characters: the signal goes to
// the foreground process group (the whole job, a pipeline included) when the
// program is in it, else to the program alone.
void SignalAsTheTerminalWould(int sig) {
  const pid_t foreground = tcgetpgrp(Shared.outFd);
  if (foreground > 0 && foreground == getpgrp())
    kill(-foreground, sig);
  else
    raise(sig);
}

// One line on standard error that says what stopped the terminal host, in
// the program's language; the report on standard output stays as it is.
[[gnu::format(printf, 1, 2)]] void SayWhy(const char* format, ...) {
  char line[512];  // the longest reason with the longest escaped TERM
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "nusteligon: %s\n", line);
  std::fflush(stderr);
}

bool HasCapability(const char* name) {
  char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

// The capability's bytes for writing without curses (from a signal handler
// too): its padding marks ("$<50>", delays for slow terminals of old) are
// curses' to interpret, not bytes for the terminal, so they are left out.
void AppendCapability(char* bytes, size_t capacity, size_t& length, const char* name) {
  if (!HasCapability(name)) return;
  const char* value = tigetstr(name);
  size_t n = 0;
  char out[128];
  for (const char* p = value; *p != 0;) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end + 1;
        continue;
      }
    }
    if (n == sizeof out) return;
    out[n++] = *p++;
  }
  if (length + n > capacity) return;
  std::memcpy(bytes + length, out, n);
  length += n;
}

void WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(Shared.outFd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

bool EnvIs(const char* name, const char* a, const char* b) {
  const char* value = std::getenv(name);
  return value && (std::strcmp(value, a) == 0 || std::strcmp(value, b) == 0);
}

// A terminal that says (COLORTERM) it takes 24-bit colour while its terminal
// description does not: the matching "-direct" description, if installed.
bool DirectVariant(const char* termName, char* out, size_t capacity) {
  if (!termName || !*termName || std::strstr(termName, "direct")) return false;
  if (!EnvIs("COLORTERM", "truecolor", "24bit")) return false;
  const char* dash = std::strchr(termName, '-');
  const size_t base = dash ? static_cast<size_t>(dash - termName) : std::strlen(termName);
  if (std::snprintf(out, capacity, "%.*s-direct", static_cast<int>(base), termName) >=
      static_cast<int>(capacity))
    return false;
  int error = 0;
  if (setupterm(out, Shared.outFd, &error) != OK) return false;
  del_curterm(cur_term);
  return true;
}

enum class Description { Usable, Unknown, NoCursorAddressing, NoWayToMark };

// Whether the terminal description can place the cursor: without that
// (TERM=dumb, a printing terminal, a generic type) curses would pour out the
// screen as a stream, so such a terminal cannot take the mode. And whether
// it can show the field being typed into: by its colour, or, on a terminal
// without colours, in reverse video or bold; with none of them the active
// field would look like any other.
Description CheckDescription(const char* termName) {
  int error = 0;
  if (setupterm(termName, Shared.outFd, &error) != OK) return Description::Unknown;
  const bool addressable = HasCapability("cup") && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
  const bool colours = tigetnum("colors") >= 8 && (HasCapability("setaf") || HasCapability("setf"));
  const bool markable = colours || HasCapability("rev") || HasCapability("bold");
  del_curterm(cur_term);
  if (!addressable) return Description::NoCursorAddressing;
  return markable ? Description::Usable : Description::NoWayToMark;
}

// The locale variable that decides the character set (the first one set of
// LC_ALL, LC_CTYPE and LANG), for the command that works.
const char* CharacterSetVariable() {
  for (const char* name : {"LC_ALL", "LC_CTYPE"}) {
    const char* value = std::getenv(name);
    if (value && *value) return name;
  }
  return "LANG";
}

// The refusals. Each says why on standard error and returns false; the
// caller then shows the report. All but the last (StartCurses) come before
// curses starts, so the screen is left untouched.

void SayTooSmall(int columns, int rows) {
  SayWhy(
      "il terminale ha %d colonne per %d righe, ma ne servono almeno %d colonne per %d righe: "
      "ingrandite la finestra o riducete la dimensione del carattere",
      columns, rows, NEEDED_COLUMNS, NEEDED_ROWS);
}

// Standard output must be a terminal, and (where the kernel knows its size)
// one terminal cell per text cell: a smaller terminal cannot take the mode.
// Also keeps the terminal's settings for handing it back.
bool OutputFits(bool& sizeKnown) {
  if (!isatty(Shared.outFd) || tcgetattr(Shared.outFd, &Shared.outSaved) != 0) {
    SayWhy("l'uscita standard non va a un terminale: il programma non ha dove mostrarsi");
    return false;
  }
  winsize size{};
  sizeKnown = ioctl(Shared.outFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0;
  if (sizeKnown && (size.ws_row < NEEDED_ROWS || size.ws_col < NEEDED_COLUMNS)) {
    SayTooSmall(size.ws_col, size.ws_row);
    return false;
  }
  return true;
}

// The star, the banner and the accents need the block and accented
// characters, which only a UTF-8 terminal shows: any other character set
// would draw a wrong picture.
bool CharacterSetFits() {
  const char* variable = CharacterSetVariable();
  if (!std::setlocale(LC_CTYPE, "")) {
    // A locale this system lacks (a remote login brings the client's): the
    // terminal itself may well take UTF-8, so the reason is the locale.
    const char* value = std::getenv(variable);
    SayWhy(
        "la localizzazione \"%s\" (variabile %s) non è installata su questo sistema; "
        "avviate il programma con il comando %s=C.UTF-8 nusteligon",
        EscapedText(value ? value : "", 60).c_str(), variable, variable);
    return false;
  }
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    // The terminal may well take UTF-8: it is the locale that does not. No
    // accented letter here, where the terminal may be set to another set.
    const char* value = std::getenv(variable);
    if (!value || !*value) {
      // Nothing chose a locale (a service manager's bare environment): no
      // variable to name, the default one decides.
      SayWhy(
          "le variabili LC_ALL, LC_CTYPE e LANG non sono impostate, e la localizzazione di "
          "base, \"%s\", non usa la codifica UTF-8; avviate il programma con il comando "
          "LANG=C.UTF-8 nusteligon",
          EscapedText(std::setlocale(LC_CTYPE, nullptr), 60).c_str());
      return false;
    }
    SayWhy(
        "la localizzazione \"%s\" (variabile %s) non usa la codifica UTF-8; avviate il "
        "programma con il comando %s=C.UTF-8 nusteligon",
        EscapedText(std::setlocale(LC_CTYPE, nullptr), 60).c_str(), variable, variable);
    return false;
  }
  return true;
}

// TERM names a description this system has, and one that can take the mode
// (see CheckDescription). shownName is TERM made safe to print.
bool DescriptionFits(const char* termName, const char* shownName) {
  switch (CheckDescription(termName)) {
    case Description::Usable:
      return true;
    case Description::Unknown:
      if (!termName || !*termName) {
        SayWhy(
            "la variabile TERM non è impostata: impostatela con il tipo del terminale, per "
            "esempio TERM=xterm-256color");
        return false;
      }
      SayWhy(
          "nessuna descrizione per il terminale \"%s\" (variabile TERM): "
          "impostate TERM con il tipo del terminale, per esempio xterm-256color",
          shownName);
      return false;
    case Description::NoCursorAddressing:
      SayWhy(
          "il terminale \"%s\" non sa spostare il cursore: serve un terminale a schermo intero "
          "(per esempio TERM=xterm-256color) o una sessione grafica",
          shownName);
      return false;
    case Description::NoWayToMark:
      SayWhy(
          "il terminale \"%s\" non ha colori, video inverso o grassetto: il campo attivo non "
          "si distinguerebbe; serve un terminale a colori (per esempio TERM=xterm-256color) o "
          "una sessione grafica",
          shownName);
      return false;
  }
  return false;
}

// What a signal handler writes to undo the take-over: cancel any sequence
// cut short, plain attributes and colours, cursor shown, keypad off, normal
// screen (or, without one, a cleared screen). Read from the terminal
// description curses has just set up, while screenTaken is still 0.
void RecordRestoreBytes() {
  Shared.clearLength = 0;
  if (!HasCapability("smcup")) {
    for (const char* name : {"sgr0", "op", "clear"})
      AppendCapability(Shared.clearBytes, sizeof Shared.clearBytes, Shared.clearLength, name);
  }
  Shared.restoreLength = 0;
  Shared.restoreBytes[Shared.restoreLength++] = '\x18';
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"})
    AppendCapability(Shared.restoreBytes, sizeof Shared.restoreBytes, Shared.restoreLength, name);
  if (Shared.clearLength > 0 &&
      Shared.restoreLength + Shared.clearLength <= sizeof Shared.restoreBytes) {
    std::memcpy(Shared.restoreBytes + Shared.restoreLength, Shared.clearBytes, Shared.clearLength);
    Shared.restoreLength += Shared.clearLength;
  }
}

class TerminalHost final : public Host {
 public:
  explicit TerminalHost(const HostOptions& options)
      : redirected_(StdinIsRedirected()), mute_(options.mute) {}
  ~TerminalHost() override { RestoreDisplay(); }
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  bool EnterDisplay() override;
  void Present(const GraphicsSurface& surface) override { presenter_.HandOver(surface); }
  KeyRead ReadKey(KeyCode& key) override;
  TimeOfDay Now() override;
  void Bell() override;
  bool KeysRedirected() override { return redirected_; }
  void WriteReport(std::string_view text) override;
  void RestoreDisplay() override;

 private:
  bool StartCurses(const char* termName, const char* shownName, bool sizeKnown);
  void SetInputModes();
  void SetUpColours();
  void ClearIfNoAlternateScreen();
  // Handles what came in since (a resize, a stop asked for, keys), then
  // draws a frame that is due.
  void CatchUp();
  void DrainKeys();
  // One input curses gave: a key, or a byte the terminal would have turned
  // into a signal, or the answer to the host's status question.
  void HandleInput(int status, wint_t value);
  void Suspend();
  void PlaceScreen();
  void DrawFrame();
  void PutCell(int row, int column, const TermCell& cell);
  void WatchForHangUp(const pollfd& p);
  void LeaveScreen();
  void Ask();
  void AwaitAnswers();
  void EnterReportKeyMode();
  KeyRead ReadReportKey(KeyCode& key);

  const bool redirected_;
  const bool mute_;
  bool promptShown_ = true;  // false: the report could not reach the keyboard's terminal
  SCREEN* screen_ = nullptr;
  int interruptByte_ = -1;
  int quitByte_ = -1;
  int suspendByte_ = -1;
  // Where the 80 x 60 cells stand on the terminal: centred in a larger one.
  int originRow_ = 0;
  int originColumn_ = 0;
  ColourPlan plan_;
  // Without colours: how the active field and the editable ones are marked.
  attr_t activeMark_ = A_REVERSE;
  attr_t editableMark_ = A_BOLD;

  LinkBudget budget_;
  // The surface handed over, whether it waits to be drawn, and the pacing.
  Presenter presenter_{
      FramePacing{NANOSECONDS_PER_SECOND / FRAMES_PER_SECOND, MonotonicNanoseconds}};
  // What the terminal shows, and the surface cells it was drawn from.
  TermCell drawn_[SHADOW_ROWS][GRID_COLUMNS] = {};
  ShadowCell drawnShadow_[SHADOW_ROWS][GRID_COLUMNS] = {};
  uint8_t drawnPixels_[SCREEN_HEIGHT][SCREEN_WIDTH] = {};

  KeyQueue keys_;
  // A control sequence curses did not know, being read (kept across reads:
  // its end may come in the next one).
  term::ControlSequence sequence_;
};

bool TerminalHost::EnterDisplay() {
  if (screen_) return true;
  // The size is the terminal's own, always: LINES and COLUMNS left in the
  // environment (by a shell, a script, another terminal) say nothing about
  // this one. Set before curses reads a terminal description.
  use_env(FALSE);
  use_tioctl(TRUE);
  bool sizeKnown = false;
  if (!OutputFits(sizeKnown) || !CharacterSetFits()) return false;
  if (!std::getenv("ESCDELAY")) set_escdelay(ESC_DELAY_MS);
  const char* termName = std::getenv("TERM");
  const std::string shownName = EscapedText(termName ? termName : "", 60);
  if (!DescriptionFits(termName, shownName.c_str())) return false;
  char direct[64];
  if (DirectVariant(termName, direct, sizeof direct)) termName = direct;
  InstallHandlers();
  if (!StartCurses(termName, shownName.c_str(), sizeKnown)) return false;
  SetInputModes();
  // Keys from another terminal than the screen's (nusteligon < /dev/pts/3):
  // curses sets the modes of the screen's terminal only, so the keys'
  // terminal is set to take one key at a time too, and put back at the end.
  const bool keysHere = !redirected_ && KeysFromOutputTerminal();
  if (!redirected_ && isatty(STDIN_FILENO) && !keysHere) EnterOneKeyMode();
  SetUpColours();
  RecordRestoreBytes();
  Shared.screenTaken = 1;
  PlaceScreen();
  presenter_.Start();
  // Frames go no faster than the terminal takes them (link_budget.h). Its
  // answers come back on the keys' side, so only when the keys come from it,
  // and only when curses can be taught to read them.
  budget_ = LinkBudget(keysHere && define_key(STATUS_ANSWER, STATUS_ANSWER_KEY) == OK);
  if (budget_.Asking()) Ask();
  return true;
}

// Keys come from standard input, or from nowhere when it is redirected (the
// file's bytes are read directly); the terminal itself is standard output.
// The last refusal: curses may still find the terminal too small.
bool TerminalHost::StartCurses(const char* termName, const char* shownName, bool sizeKnown) {
  screen_ = newterm(termName, stdout, stdin);
  if (!screen_) {
    SayWhy("il terminale \"%s\" non può essere usato a schermo intero", shownName);
    return false;
  }
  set_term(screen_);
  if (LINES >= NEEDED_ROWS && COLS >= NEEDED_COLUMNS) return true;
  // The size was unknown before curses asked the terminal description.
  const int rows = LINES, columns = COLS;
  LeaveScreen();
  if (sizeKnown) {
    SayTooSmall(columns, rows);
    return false;
  }
  // A serial line knows no size: the description's is only a guess, and
  // the kernel is told the real one with stty.
  SayWhy(
      "il terminale non comunica la sua dimensione (si suppongono %d colonne per %d righe), "
      "ne servono almeno %d colonne per %d righe: se il terminale è abbastanza grande, "
      "indicatela con stty rows %d cols %d",
      columns, rows, NEEDED_COLUMNS, NEEDED_ROWS, NEEDED_ROWS, NEEDED_COLUMNS);
  return false;
}

void TerminalHost::SetInputModes() {
  if (redirected_) {
    // The keys come from the file, so the terminal keeps its signal keys:
    // Ctrl+C and Ctrl+Z reach the program as signals, as in any program.
    cbreak();
  } else {
    // Raw: Ctrl+S / Ctrl+Q do nothing to the flow, and Ctrl+C and Ctrl+Z
    // arrive as bytes, which HandleInput turns into the signals the terminal
    // would have sent.
    raw();
    interruptByte_ = SpecialByte(Shared.outSaved, VINTR);
    quitByte_ = SpecialByte(Shared.outSaved, VQUIT);
    suspendByte_ = SpecialByte(Shared.outSaved, VSUSP);
  }
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  meta(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  typeahead(-1);
  curs_set(0);
}

void TerminalHost::Ask() {
  WriteAll(STATUS_QUESTION, sizeof STATUS_QUESTION - 1);
  budget_.Asked(MonotonicNanoseconds());
}

// Before the terminal is handed back: the answers still to come are read
// here, not left for the shell.
void TerminalHost::AwaitAnswers() {
  const long long end = MonotonicNanoseconds() + LAST_ANSWER_WAIT_MS * 1000000LL;
  while (budget_.Outstanding() > 0 && MonotonicNanoseconds() < end) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 20) < 0 && errno != EINTR) break;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) break;
    wint_t value = 0;
    int status;
    while ((status = get_wch(&value)) != ERR)
      if (status == KEY_CODE_YES && value == STATUS_ANSWER_KEY) budget_.Answered();
  }
}

void TerminalHost::PlaceScreen() {
  originRow_ = LINES > SHADOW_ROWS ? (LINES - SHADOW_ROWS) / 2 : 0;
  originColumn_ = COLS > GRID_COLUMNS ? (COLS - GRID_COLUMNS) / 2 : 0;
}

void TerminalHost::Suspend() {
  Shared.suspendWanted = 0;
  // Handed back as on the way out: curses puts the normal screen, the cursor
  // and the shell's modes back; the saved settings make sure of the rest.
  const bool screen = screen_ != nullptr && Shared.screenTaken;
  if (screen) {
    AwaitAnswers();
    endwin();
    ClearIfNoAlternateScreen();
    tcsetattr(Shared.outFd, TCSADRAIN, &Shared.outSaved);
    Shared.screenTaken = 0;
  }
  // The keys' terminal, when it is another, has its own mode while stopped.
  const bool keyTerminal = OneKeyModeOn();
  if (keyTerminal) LeaveOneKeyMode();
  StopAsTheDefault();
  if (keyTerminal) EnterOneKeyMode();
  if (screen) {
    // The next refresh takes the terminal again (alternate screen, modes,
    // keypad, hidden cursor); the screen is then drawn whole.
    Shared.screenTaken = 1;
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    Shared.resized = 1;
  }
}

void TerminalHost::SetUpColours() {
  ColourDepth depth = ColourDepth::None;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 0x1000000)
      depth = ColourDepth::Direct;
    else if (COLORS >= 256)
      depth = ColourDepth::Indexed256;
    else if (COLORS >= 16)
      depth = ColourDepth::Ansi16;
    else if (COLORS >= 8)
      depth = ColourDepth::Ansi8;
  }
  plan_ = term::PlanColours(depth);
  if (plan_.slots == 16 && term::PairsNeeded(plan_) > COLOR_PAIRS - 1)
    plan_ = term::PlanColours(ColourDepth::Ansi8);
  if (plan_.slots == 8 && term::PairsNeeded(plan_) > COLOR_PAIRS - 1)
    plan_ = term::PlanColours(ColourDepth::None);
  if (plan_.slots == 0) {
    // Reverse video for the active field, bold for the editable ones; with
    // only one of the two, the active field takes it.
    const bool reverse = HasCapability("rev");
    const bool bold = HasCapability("bold");
    activeMark_ = reverse ? A_REVERSE : A_BOLD;
    editableMark_ = reverse && bold ? A_BOLD : A_NORMAL;
  }
  for (int f = 0; f < plan_.slots; ++f)
    for (int b = 0; b < plan_.slots; ++b)
      if (f != b)
        init_extended_pair(term::PairNumber(plan_, f, b), plan_.slotColour[f], plan_.slotColour[b]);
  // Everything outside the 80 x 60 cells is black too, as the PC's screen.
  cchar_t blank;
  const wchar_t space[2] = {L' ', 0};
  int pair = plan_.slots ? term::PairNumber(plan_, 7, 0) : 0;
  setcchar(&blank, space, A_NORMAL, 0, &pair);
  wbkgrndset(stdscr, &blank);
  werase(stdscr);
}

void TerminalHost::ClearIfNoAlternateScreen() { WriteAll(Shared.clearBytes, Shared.clearLength); }

void TerminalHost::LeaveScreen() {
  if (!screen_) return;
  AwaitAnswers();
  endwin();
  ClearIfNoAlternateScreen();
  delscreen(screen_);
  screen_ = nullptr;
  tcsetattr(Shared.outFd, TCSADRAIN, &Shared.outSaved);
  Shared.screenTaken = 0;
  presenter_.Stop();
}

void TerminalHost::RestoreDisplay() {
  LeaveScreen();
  LeaveOneKeyMode();
}

void TerminalHost::WatchForHangUp(const pollfd& p) {
  // The terminal is gone (a closed SSH session with SIGHUP ignored): nothing
  // can be shown or typed any more, so the program ends as on ESC.
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) RestoreAndExit(0);
}

KeyRead TerminalHost::ReadKey(KeyCode& key) {
  if (!screen_) return ReadReportKey(key);
  if (redirected_) {
    // While no byte has come yet (a pipe), the screen still follows at its
    // frame rate.
    return ReadRedirectedKeyAtFrameRate(
        key, [this] { CatchUp(); }, [this] { return presenter_.MillisecondsToNextFrame(); });
  }
  CatchUp();
  if (keys_.Pop(key)) return KeyRead::Key;
  // Rest until a key comes or the next frame is due, whichever is first.
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, presenter_.MillisecondsToNextFrame()) > 0) WatchForHangUp(p);
  CatchUp();
  return keys_.Pop(key) ? KeyRead::Key : KeyRead::None;
}

TimeOfDay TerminalHost::Now() {
  if (screen_) CatchUp();
  return RealTimeOfDay();
}

void TerminalHost::Bell() {
  if (mute_) return;
  if (screen_) {
    beep();
    return;
  }
  std::fputc('\a', stdout);
  std::fflush(stdout);
}

void TerminalHost::CatchUp() {
  if (Shared.suspendWanted) Suspend();
  if (Shared.resized) {
    Shared.resized = 0;
    winsize size{};
    if (ioctl(Shared.outFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
      resizeterm(size.ws_row, size.ws_col);
    // After a stop someone else may have changed the modes: ours again.
    reset_prog_mode();
    // Smaller: what fits stays; larger again: everything is drawn anew,
    // centred on the new size.
    PlaceScreen();
    clearok(curscr, TRUE);
    presenter_.RedrawWhole();
  }
  if (!redirected_) DrainKeys();
  if (Shared.suspendWanted) Suspend();
  if (presenter_.Due() && budget_.MayWrite(MonotonicNanoseconds())) DrawFrame();
}

void TerminalHost::DrainKeys() {
  const unsigned lostBefore = keys_.lost;
  wint_t value = 0;
  int status;
  // Keys after a Ctrl+Z wait until the program is back.
  while (!Shared.suspendWanted && (status = get_wch(&value)) != ERR) {
    if (sequence_.open) {
      KeyCode key;
      switch (term::FeedSequence(sequence_, status == KEY_CODE_YES, value, key)) {
        case term::SequenceStep::Key:
          keys_.Push(key);
          continue;
        case term::SequenceStep::More:
        case term::SequenceStep::Dropped:
          continue;
        case term::SequenceStep::NotPart:
          break;
      }
    }
    if (status == OK && value == 27) {
      // ESC read together with a letter or digit is Alt with that key (the
      // terminal's meta prefix); a lone ESC has waited ESCDELAY for more.
      wint_t next = 0;
      const int nextStatus = get_wch(&next);
      KeyCode alt;
      if (nextStatus == OK && term::AltKey(next, alt)) {
        keys_.Push(alt);
        continue;
      }
      if (nextStatus == OK && next == '[') {
        sequence_.open = true;
        continue;
      }
      keys_.Push(CharKey(27));
      if (nextStatus == ERR) break;
      status = nextStatus;
      value = next;
    }
    HandleInput(status, value);
  }
  // A key lost to a full type-ahead buffer beeps, as on the PC.
  if (keys_.lost != lostBefore) Bell();
}

void TerminalHost::HandleInput(int status, wint_t value) {
  if (status == KEY_CODE_YES && value == KEY_RESIZE) return;
  if (status == KEY_CODE_YES && value == STATUS_ANSWER_KEY) {
    budget_.Answered();
    return;
  }
  if (status == OK && interruptByte_ >= 0 && value == static_cast<wint_t>(interruptByte_)) {
    SignalAsTheTerminalWould(SIGINT);
    return;
  }
  if (status == OK && quitByte_ >= 0 && value == static_cast<wint_t>(quitByte_)) {
    SignalAsTheTerminalWould(SIGQUIT);
    return;
  }
  if (status == OK && suspendByte_ >= 0 && value == static_cast<wint_t>(suspendByte_)) {
    SignalAsTheTerminalWould(SIGTSTP);
    return;
  }
  KeyCode key;
  if (status == OK && value == 27) {
    keys_.Push(CharKey(27));
    return;
  }
  if (term::TranslateKey(status == KEY_CODE_YES, static_cast<uint32_t>(value), key))
    keys_.Push(key);
}

void TerminalHost::PutCell(int row, int column, const TermCell& cell) {
  wchar_t text[2] = {static_cast<wchar_t>(cell.glyph), 0};
  attr_t attributes = A_NORMAL;
  int pair = 0;
  if (plan_.slots == 0) {
    // No colours: light on dark, a cell lit all over in reverse, and the
    // fields marked as the terminal can.
    switch (term::MonoMarkFor(cell)) {
      case term::MonoMark::Plain:
        break;
      case term::MonoMark::Lit:
        attributes = A_REVERSE;
        break;
      case term::MonoMark::Active:
        attributes = activeMark_;
        break;
      case term::MonoMark::Editable:
        attributes = editableMark_;
        break;
    }
  } else {
    int fg = plan_.fgSlot[cell.fg];
    const int bg = plan_.bgSlot[cell.bg];
    if (plan_.fgBold[cell.fg]) attributes = A_BOLD;
    if (fg == bg) {
      // Both colours the same on this terminal: a blank in that colour.
      text[0] = L' ';
      fg = bg == 0 ? 7 : 0;
      attributes = A_NORMAL;
    }
    pair = term::PairNumber(plan_, fg, bg);
  }
  cchar_t c;
  setcchar(&c, text, attributes, 0, &pair);
  // The bottom-right cell cannot move the cursor on; curses keeps it anyway.
  mvadd_wch(originRow_ + row, originColumn_ + column, &c);
}

void TerminalHost::DrawFrame() {
  const GraphicsSurface& s = *presenter_.Handed();
  const bool wholeScreen = presenter_.WholeRedraw();
  const int rows = LINES - originRow_ < SHADOW_ROWS ? LINES - originRow_ : SHADOW_ROWS;
  const int columns = COLS - originColumn_ < GRID_COLUMNS ? COLS - originColumn_ : GRID_COLUMNS;
  if (wholeScreen) werase(stdscr);
  bool any = wholeScreen;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      bool same = !wholeScreen &&
                  std::memcmp(&drawnShadow_[r][c], &s.cells[r][c], sizeof(ShadowCell)) == 0;
      for (int y = r * 8; same && y < r * 8 + 8; ++y)
        same = std::memcmp(&drawnPixels_[y][c * 8], &s.pixels[y][c * 8], 8) == 0;
      if (same) continue;
      drawnShadow_[r][c] = s.cells[r][c];
      for (int y = r * 8; y < r * 8 + 8; ++y)
        std::memcpy(&drawnPixels_[y][c * 8], &s.pixels[y][c * 8], 8);
      const TermCell cell = CellFor(s, r, c, true);
      if (!wholeScreen && cell == drawn_[r][c]) continue;
      drawn_[r][c] = cell;
      PutCell(r, c, cell);
      any = true;
    }
  }
  if (any) {
    wnoutrefresh(stdscr);
    doupdate();
    if (budget_.Asking()) Ask();
  }
  presenter_.Shown();
}

void TerminalHost::WriteReport(std::string_view text) {
  // The report is for the normal screen, where it stays readable after exit.
  LeaveScreen();
  EnterReportKeyMode();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  // Keys from another terminal than this one: the prompt goes there too.
  if (!redirected_ && !ShowOnKeyTerminal(text)) promptShown_ = false;
}

void TerminalHost::EnterReportKeyMode() {
  // "Hit any key": one key, not a line, and not echoed.
  if (redirected_ || OneKeyModeOn() || !isatty(STDIN_FILENO)) return;
  InstallHandlers();
  EnterOneKeyMode();
}

KeyRead TerminalHost::ReadReportKey(KeyCode& key) {
  if (redirected_) return ReadRedirectedKey(key);
  // Nobody could see what the key would be for: no wait.
  if (!promptShown_) return KeyRead::EndOfInput;
  return ReadOneKey(key, REPORT_KEY_WAIT_MS);
}

}  // namespace

std::unique_ptr<Host> MakeTerminalHost(const HostOptions& options) {
  return std::make_unique<TerminalHost>(options);
}

}  // namespace nus
