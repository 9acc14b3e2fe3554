// The terminal host. One terminal cell per text cell: a cell holding a
// character shows it, a cell holding graphics shows a 2 x 2 block character.
// Curses does the terminal descriptions, the key sequences and the minimal
// output; this file paces it (only changed cells, at most about 60 frames a
// second, resting in the key wait between frames) and makes sure the
// terminal is handed back as it was, whichever way the program ends or
// pauses: ESC, the end of redirected keys, Ctrl+C, any signal whose default
// is to end the process, and Ctrl+Z (handed back while stopped, taken again
// and redrawn on return).
#include "platform/terminal/terminal_host.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
// term.h defines short macros for every capability; the two that clash with
// ordinary names here go.
#undef lines
#undef columns

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/failure.h"
#include "platform/common/ending_signals.h"
#include "platform/common/redirected_input.h"
#include "platform/host_options.h"
#include "platform/shared/shown_text.h"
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
constexpr long long FRAME_NS = 1000000000LL / 60;
constexpr int ESC_DELAY_MS = 25;
constexpr int REPORT_KEY_WAIT_MS = 50;

// What a signal handler needs to hand the terminal back: plain statics, set
// before the handlers can run, read with async-signal-safe calls only.
volatile sig_atomic_t ScreenTaken = 0;    // curses owns the terminal
volatile sig_atomic_t KeyModeOn = 0;      // the report's key wait changed stdin
volatile sig_atomic_t Resized = 0;        // size to be asked again, all redrawn
volatile sig_atomic_t SuspendWanted = 0;  // SIGTSTP came: stop at the next service
int OutFd = STDOUT_FILENO;
termios OutSaved{};
int InFd = STDIN_FILENO;
termios InSaved{};
termios InKeyMode{};
char RestoreBytes[256];
size_t RestoreLength = 0;
bool HandlersInstalled = false;

void GiveTerminalBack() {
  if (ScreenTaken) {
    if (RestoreLength > 0 && write(OutFd, RestoreBytes, RestoreLength) < 0) {
      // Nothing more can be done from here: the terminal is gone.
    }
    tcsetattr(OutFd, TCSADRAIN, &OutSaved);
    ScreenTaken = 0;
  }
  if (KeyModeOn) {
    tcsetattr(InFd, TCSAFLUSH, &InSaved);
    KeyModeOn = 0;
  }
}

// A signal from outside, a crash, Ctrl+C: put the terminal back, then die
// of the same signal with its default action, so the parent sees why.
void OnEndingSignal(int sig) {
  GiveTerminalBack();
  EndBySignal(sig);
}

void OnResize(int) { Resized = 1; }

// Back from a stop (fg, SIGCONT): the terminal may have been used by others
// meanwhile, so its modes are set again and everything is drawn anew.
void OnContinue(int) { Resized = 1; }

// Stops the process as SIGTSTP's default action does; returns once it has
// been continued (at once where the kernel ignores the stop: a process
// group that no shell could resume).
void StopAsTheDefault() {
  struct sigaction standard {
  }, ours{};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

// Ctrl+Z or SIGTSTP from outside. Handing the terminal back takes curses,
// which a handler must not call, so the stop happens at the host's next
// service, at most a frame away (the program polls all the time). With the
// terminal not in our hands there is nothing to give back: stop at once.
void OnSuspend(int) {
  if (ScreenTaken || KeyModeOn) {
    SuspendWanted = 1;
    return;
  }
  const int savedErrno = errno;
  StopAsTheDefault();
  errno = savedErrno;
}

// Installed before curses starts, so that curses leaves these signals to us.
void InstallHandlers() {
  if (HandlersInstalled) return;
  HandlersInstalled = true;
  CatchEndingSignals(OnEndingSignal);
  CatchSignal(SIGWINCH, OnResize, SA_RESTART);
  CatchSignal(SIGCONT, OnContinue, SA_RESTART);
  CatchSignal(SIGTSTP, OnSuspend, SA_RESTART);
}

// The terminal's own interrupt and suspend characters (Ctrl+C and Ctrl+Z
// unless stty says otherwise), or -1 where the terminal had none. Raw mode
// delivers them as bytes; they act as the terminal would have acted.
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
  const pid_t foreground = tcgetpgrp(OutFd);
  if (foreground > 0 && foreground == getpgrp())
    kill(-foreground, sig);
  else
    raise(sig);
}

// One line on standard error that says what stopped the terminal host, in
// the program's language; the report on standard output stays as it is.
[[gnu::format(printf, 1, 2)]] void SayWhy(const char* format, ...) {
  char line[320];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "nusteligon: %s\n", line);
  std::fflush(stderr);
}

void AppendCapability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  const size_t n = std::strlen(value);
  if (RestoreLength + n > sizeof RestoreBytes) return;
  std::memcpy(RestoreBytes + RestoreLength, value, n);
  RestoreLength += n;
}

long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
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
  if (setupterm(out, OutFd, &error) != OK) return false;
  del_curterm(cur_term);
  return true;
}

enum class Description { Usable, Unknown, NoCursorAddressing };

// Whether the terminal description can place the cursor: without that
// (TERM=dumb, a printing terminal, a generic type) curses would pour out the
// screen as a stream, so such a terminal cannot take the mode.
Description CheckDescription(const char* termName) {
  int error = 0;
  if (setupterm(termName, OutFd, &error) != OK) return Description::Unknown;
  char* cup = tigetstr("cup");
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) &&
                           tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
  del_curterm(cur_term);
  return addressable ? Description::Usable : Description::NoCursorAddressing;
}

class TerminalHost final : public Host {
 public:
  explicit TerminalHost(const HostOptions& options)
      : redirected_(StdinIsRedirected()), mute_(options.mute) {}
  ~TerminalHost() override { RestoreDisplay(); }
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  bool EnterDisplay() override;
  void Present(const GraphicsSurface& surface) override {
    surface_ = &surface;
    pending_ = true;
  }
  KeyRead ReadKey(KeyCode& key) override;
  TimeOfDay Now() override;
  void Bell() override;
  bool KeysRedirected() override { return redirected_; }
  void WriteReport(std::string_view text) override;
  void RestoreDisplay() override;

 private:
  void SetUpColours();
  void Service();
  void DrainKeys();
  void Take(int status, wint_t value);
  void Suspend();
  void PlaceScreen();
  void DrawFrame();
  void PutCell(int row, int column, const TermCell& cell);
  int MillisecondsToNextFrame() const;
  void WatchForHangUp(const pollfd& p);
  void LeaveScreen();
  void EnterReportKeyMode();
  KeyRead ReadReportKey(KeyCode& key);

  const bool redirected_;
  const bool mute_;
  SCREEN* screen_ = nullptr;
  int interruptByte_ = -1;
  int suspendByte_ = -1;
  // Where the 80 x 60 cells stand on the terminal: centred in a larger one.
  int originRow_ = 0;
  int originColumn_ = 0;
  bool unicode_ = false;
  ColourPlan plan_;

  const GraphicsSurface* surface_ = nullptr;
  bool pending_ = false;  // surface handed over and not yet on view
  bool wholeScreen_ = true;
  long long nextFrameNs_ = 0;
  // What the terminal shows, and the surface cells it was drawn from.
  TermCell drawn_[SHADOW_ROWS][GRID_COLUMNS] = {};
  ShadowCell drawnShadow_[SHADOW_ROWS][GRID_COLUMNS] = {};
  uint8_t drawnPixels_[SCREEN_HEIGHT][SCREEN_WIDTH] = {};

  KeyQueue keys_;
};

bool TerminalHost::EnterDisplay() {
  if (screen_) return true;
  // Each refusal says why on standard error; the caller then shows the
  // report. All of them come before curses starts, so the screen is left
  // untouched.
  if (!isatty(OutFd) || tcgetattr(OutFd, &OutSaved) != 0) {
    SayWhy("l'uscita standard non va a un terminale: il programma non ha dove mostrarsi");
    return false;
  }
  // One terminal cell per text cell: a smaller terminal cannot take the mode.
  winsize size{};
  if (ioctl(OutFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      (size.ws_row < NEEDED_ROWS || size.ws_col < NEEDED_COLUMNS)) {
    SayWhy(
        "il terminale ha %d x %d caratteri (colonne x righe), ne servono almeno %d x %d: "
        "ingrandire la finestra o ridurre la dimensione del carattere",
        size.ws_col, size.ws_row, NEEDED_COLUMNS, NEEDED_ROWS);
    return false;
  }

  std::setlocale(LC_CTYPE, "");
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!std::getenv("ESCDELAY")) set_escdelay(ESC_DELAY_MS);

  const char* termName = std::getenv("TERM");
  const std::string shownText = EscapedText(termName ? termName : "", 60);
  const char* shownName = shownText.c_str();
  switch (CheckDescription(termName)) {
    case Description::Usable:
      break;
    case Description::Unknown:
      SayWhy(
          "nessuna descrizione per il terminale \"%s\" (variabile TERM): "
          "impostare TERM con il tipo del terminale, per esempio xterm-256color",
          shownName);
      return false;
    case Description::NoCursorAddressing:
      SayWhy(
          "il terminale \"%s\" non sa spostare il cursore: serve un terminale a schermo intero "
          "(per esempio TERM=xterm-256color) o il desktop",
          shownName);
      return false;
  }
  char direct[64];
  if (DirectVariant(termName, direct, sizeof direct)) termName = direct;
  InstallHandlers();
  // Keys come from standard input, or from nowhere when it is redirected (the
  // file's bytes are read directly); the terminal itself is standard output.
  screen_ = newterm(termName, stdout, stdin);
  if (!screen_) {
    SayWhy("il terminale \"%s\" non si lascia usare a schermo intero", shownName);
    return false;
  }
  set_term(screen_);
  if (LINES < NEEDED_ROWS || COLS < NEEDED_COLUMNS) {
    // The size was unknown before curses asked the terminal description.
    const int rows = LINES, columns = COLS;
    LeaveScreen();
    SayWhy(
        "il terminale ha %d x %d caratteri (colonne x righe), ne servono almeno %d x %d: "
        "ingrandire la finestra o ridurre la dimensione del carattere",
        columns, rows, NEEDED_COLUMNS, NEEDED_ROWS);
    return false;
  }
  if (redirected_) {
    // The keys come from the file, so the terminal keeps its signal keys:
    // Ctrl+C and Ctrl+Z reach the program as signals, as in any program.
    cbreak();
  } else {
    // Raw: Ctrl+S / Ctrl+Q do nothing to the flow, and Ctrl+C and Ctrl+Z
    // arrive as bytes, which Take turns into the signals the terminal
    // would have sent.
    raw();
    interruptByte_ = SpecialByte(OutSaved, VINTR);
    suspendByte_ = SpecialByte(OutSaved, VSUSP);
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
  SetUpColours();

  // What a signal handler writes to undo the take-over: cancel any sequence
  // cut short, plain attributes and colours, cursor shown, keypad off,
  // normal screen.
  RestoreLength = 0;
  RestoreBytes[RestoreLength++] = '\x18';
  AppendCapability("sgr0");
  AppendCapability("op");
  AppendCapability("cnorm");
  AppendCapability("rmkx");
  AppendCapability("rmcup");
  ScreenTaken = 1;

  PlaceScreen();
  wholeScreen_ = true;
  nextFrameNs_ = MonotonicNs();
  return true;
}

void TerminalHost::PlaceScreen() {
  originRow_ = LINES > SHADOW_ROWS ? (LINES - SHADOW_ROWS) / 2 : 0;
  originColumn_ = COLS > GRID_COLUMNS ? (COLS - GRID_COLUMNS) / 2 : 0;
}

void TerminalHost::Suspend() {
  SuspendWanted = 0;
  // Handed back as on the way out: curses puts the normal screen, the cursor
  // and the shell's modes back; the saved settings make sure of the rest.
  const bool screen = screen_ != nullptr && ScreenTaken;
  const bool keyMode = KeyModeOn;
  if (screen) {
    endwin();
    tcsetattr(OutFd, TCSADRAIN, &OutSaved);
    ScreenTaken = 0;
  }
  if (keyMode) {
    tcsetattr(InFd, TCSADRAIN, &InSaved);
    KeyModeOn = 0;
  }
  StopAsTheDefault();
  if (keyMode) {
    KeyModeOn = 1;
    tcsetattr(InFd, TCSANOW, &InKeyMode);
  }
  if (screen) {
    // The next refresh takes the terminal again (alternate screen, modes,
    // keypad, hidden cursor); the screen is then drawn whole.
    ScreenTaken = 1;
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    Resized = 1;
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

void TerminalHost::LeaveScreen() {
  if (!screen_) return;
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  tcsetattr(OutFd, TCSADRAIN, &OutSaved);
  ScreenTaken = 0;
  surface_ = nullptr;
  pending_ = false;
}

void TerminalHost::RestoreDisplay() {
  LeaveScreen();
  if (KeyModeOn) {
    // Unread bytes (the rest of a cursor key's sequence) go too, so the shell
    // does not receive them.
    tcsetattr(InFd, TCSAFLUSH, &InSaved);
    KeyModeOn = 0;
  }
}

int TerminalHost::MillisecondsToNextFrame() const {
  const long long left = nextFrameNs_ - MonotonicNs();
  if (left <= 0) return 1;
  return static_cast<int>((left + 999999) / 1000000);
}

void TerminalHost::WatchForHangUp(const pollfd& p) {
  // The terminal is gone (a closed SSH session with SIGHUP ignored): nothing
  // can be shown or typed any more, so the program ends as on ESC.
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) EndProcess(0);
}

KeyRead TerminalHost::ReadKey(KeyCode& key) {
  if (!screen_) return ReadReportKey(key);
  if (redirected_) {
    // While no byte has come yet (a pipe), the screen still follows at its
    // frame rate.
    return ReadRedirectedKeyAtFrameRate(
        key, [this] { Service(); }, [this] { return MillisecondsToNextFrame(); });
  }
  Service();
  if (keys_.Pop(key)) return KeyRead::Key;
  // Rest until a key comes or the next frame is due, whichever is first.
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, MillisecondsToNextFrame()) > 0) WatchForHangUp(p);
  Service();
  return keys_.Pop(key) ? KeyRead::Key : KeyRead::None;
}

TimeOfDay TerminalHost::Now() {
  if (screen_) Service();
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

void TerminalHost::Service() {
  if (SuspendWanted) Suspend();
  if (Resized) {
    Resized = 0;
    winsize size{};
    if (ioctl(OutFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
      resizeterm(size.ws_row, size.ws_col);
    // After a stop someone else may have changed the modes: ours again.
    reset_prog_mode();
    // Smaller: what fits stays; larger again: everything is drawn anew,
    // centred on the new size.
    PlaceScreen();
    clearok(curscr, TRUE);
    wholeScreen_ = true;
  }
  if (!redirected_) DrainKeys();
  if (SuspendWanted) Suspend();
  if (surface_ && (pending_ || wholeScreen_) && MonotonicNs() >= nextFrameNs_) DrawFrame();
}

void TerminalHost::DrainKeys() {
  wint_t value = 0;
  int status;
  // Keys after a Ctrl+Z wait until the program is back.
  while (!SuspendWanted && (status = get_wch(&value)) != ERR) {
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
      keys_.Push(CharKey(27));
      if (nextStatus == ERR) break;
      status = nextStatus;
      value = next;
    }
    Take(status, value);
  }
}

void TerminalHost::Take(int status, wint_t value) {
  if (status == KEY_CODE_YES && value == KEY_RESIZE) return;
  if (status == OK && interruptByte_ >= 0 && value == static_cast<wint_t>(interruptByte_)) {
    SignalAsTheTerminalWould(SIGINT);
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
    // No colours: light on dark, and a cell lit all over in reverse.
    if (cell.glyph == U' ' && cell.bg != 0) attributes = A_REVERSE;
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
  const GraphicsSurface& s = *surface_;
  const int rows = LINES - originRow_ < SHADOW_ROWS ? LINES - originRow_ : SHADOW_ROWS;
  const int columns = COLS - originColumn_ < GRID_COLUMNS ? COLS - originColumn_ : GRID_COLUMNS;
  if (wholeScreen_) werase(stdscr);
  bool any = wholeScreen_;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      bool same = !wholeScreen_ &&
                  std::memcmp(&drawnShadow_[r][c], &s.cells[r][c], sizeof(ShadowCell)) == 0;
      for (int y = r * 8; same && y < r * 8 + 8; ++y)
        same = std::memcmp(&drawnPixels_[y][c * 8], &s.pixels[y][c * 8], 8) == 0;
      if (same) continue;
      drawnShadow_[r][c] = s.cells[r][c];
      for (int y = r * 8; y < r * 8 + 8; ++y)
        std::memcpy(&drawnPixels_[y][c * 8], &s.pixels[y][c * 8], 8);
      const TermCell cell = CellFor(s, r, c, unicode_);
      if (!wholeScreen_ && cell == drawn_[r][c]) continue;
      drawn_[r][c] = cell;
      PutCell(r, c, cell);
      any = true;
    }
  }
  if (any) {
    wnoutrefresh(stdscr);
    doupdate();
  }
  wholeScreen_ = false;
  pending_ = false;
  nextFrameNs_ = MonotonicNs() + FRAME_NS;
}

void TerminalHost::WriteReport(std::string_view text) {
  // The report is for the normal screen, where it stays readable after exit.
  LeaveScreen();
  EnterReportKeyMode();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void TerminalHost::EnterReportKeyMode() {
  // "Hit any key": one key, not a line, and not echoed.
  if (redirected_ || KeyModeOn || !isatty(InFd)) return;
  if (tcgetattr(InFd, &InSaved) != 0) return;
  InstallHandlers();
  // Raw for that one key, except that the terminal's signal keys keep their
  // meaning (Ctrl+C ends the program, Ctrl+Z stops it, as everywhere else).
  InKeyMode = InSaved;
  InKeyMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  InKeyMode.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP));
  InKeyMode.c_cc[VMIN] = 0;
  InKeyMode.c_cc[VTIME] = 0;
  KeyModeOn = 1;
  tcsetattr(InFd, TCSANOW, &InKeyMode);
}

KeyRead TerminalHost::ReadReportKey(KeyCode& key) {
  if (redirected_) return ReadRedirectedKey(key);
  if (SuspendWanted) Suspend();
  if (Resized) {
    // Back from a stop that did not come through here (SIGSTOP): the key
    // mode again, whatever was done to the terminal meanwhile.
    Resized = 0;
    if (KeyModeOn) tcsetattr(InFd, TCSANOW, &InKeyMode);
  }
  pollfd p{InFd, POLLIN, 0};
  if (poll(&p, 1, REPORT_KEY_WAIT_MS) <= 0) return KeyRead::None;
  unsigned char byte;
  const ssize_t n = read(InFd, &byte, 1);
  if (n == 1) {
    key = CharKey(byte);
    return KeyRead::Key;
  }
  // End of input on the terminal (Ctrl+D in a line-mode terminal, or hang-up).
  return n == 0 ? KeyRead::EndOfInput : KeyRead::None;
}

}  // namespace

std::unique_ptr<Host> MakeTerminalHost(const HostOptions& options) {
  return std::make_unique<TerminalHost>(options);
}

}  // namespace nus
