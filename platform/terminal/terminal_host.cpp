// The terminal host. One terminal cell per text cell: a cell holding a
// character shows it, a cell holding graphics shows a 2 x 2 block character.
// Curses does the terminal descriptions, the key sequences and the minimal
// output; this file paces it (only changed cells, at most about 60 frames a
// second, resting in the key wait between frames) and makes sure the
// terminal is handed back as it was, whichever way the program ends.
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
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/failure.h"
#include "platform/common/redirected_input.h"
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
volatile sig_atomic_t gScreenTaken = 0;  // curses owns the terminal
volatile sig_atomic_t gKeyModeOn = 0;    // the report's key wait changed stdin
volatile sig_atomic_t gResized = 0;
int gOutFd = STDOUT_FILENO;
termios gOutSaved{};
int gInFd = STDIN_FILENO;
termios gInSaved{};
char gRestoreBytes[256];
size_t gRestoreLength = 0;
bool gHandlersInstalled = false;

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE,
                                  SIGSEGV, SIGBUS, SIGFPE,  SIGILL,  SIGABRT};

void GiveTerminalBack() {
  if (gScreenTaken) {
    if (gRestoreLength > 0 && write(gOutFd, gRestoreBytes, gRestoreLength) < 0) {
      // Nothing more can be done from here: the terminal is gone.
    }
    tcsetattr(gOutFd, TCSADRAIN, &gOutSaved);
    gScreenTaken = 0;
  }
  if (gKeyModeOn) {
    tcsetattr(gInFd, TCSAFLUSH, &gInSaved);
    gKeyModeOn = 0;
  }
}

// SIGTERM, SIGHUP, SIGINT from outside and the crash signals: put the
// terminal back, then die of the same signal so the parent sees why.
void OnEndingSignal(int sig) {
  GiveTerminalBack();
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnResize(int) { gResized = 1; }

// Installed before curses starts, so that curses leaves these signals to us.
// A signal the parent set to be ignored (nohup) stays ignored.
void InstallHandlers() {
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
  for (int sig : ENDING_SIGNALS) {
    struct sigaction old{};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction sa{};
    sa.sa_handler = OnEndingSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
  struct sigaction sa{};
  sa.sa_handler = OnResize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
}

void AppendCapability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  const size_t n = std::strlen(value);
  if (gRestoreLength + n > sizeof gRestoreBytes) return;
  std::memcpy(gRestoreBytes + gRestoreLength, value, n);
  gRestoreLength += n;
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
  if (setupterm(out, gOutFd, &error) != OK) return false;
  del_curterm(cur_term);
  return true;
}

class TerminalHost final : public Host {
 public:
  TerminalHost() : redirected_(StdinIsRedirected()) {}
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
  void DrawFrame();
  void PutCell(int row, int column, const TermCell& cell);
  int MillisecondsToNextFrame() const;
  void WatchForHangUp(const pollfd& p);
  void LeaveScreen();
  void EnterReportKeyMode();
  KeyRead ReadReportKey(KeyCode& key);

  const bool redirected_;
  SCREEN* screen_ = nullptr;
  bool unicode_ = false;
  ColourPlan plan_;

  const GraphicsSurface* surface_ = nullptr;
  bool pending_ = false;   // surface handed over and not yet on view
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
  if (!isatty(gOutFd)) return false;
  // One terminal cell per text cell: a smaller terminal cannot take the mode.
  // Asked before curses starts, so a refusal leaves the screen untouched.
  winsize size{};
  if (ioctl(gOutFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      (size.ws_row < NEEDED_ROWS || size.ws_col < NEEDED_COLUMNS))
    return false;
  if (tcgetattr(gOutFd, &gOutSaved) != 0) return false;
  InstallHandlers();

  std::setlocale(LC_CTYPE, "");
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!std::getenv("ESCDELAY")) set_escdelay(ESC_DELAY_MS);

  const char* termName = std::getenv("TERM");
  char direct[64];
  if (DirectVariant(termName, direct, sizeof direct)) termName = direct;
  // Keys come from standard input, or from nowhere when it is redirected (the
  // file's bytes are read directly); the terminal itself is standard output.
  screen_ = newterm(termName, stdout, stdin);
  if (!screen_) return false;
  set_term(screen_);
  if (LINES < NEEDED_ROWS || COLS < NEEDED_COLUMNS) {
    // The size was unknown before curses asked the terminal description.
    LeaveScreen();
    return false;
  }
  // Raw: Ctrl+C arrives as key 3 and Ctrl+S / Ctrl+Q do nothing to the flow.
  raw();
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
  gRestoreLength = 0;
  gRestoreBytes[gRestoreLength++] = '\x18';
  AppendCapability("sgr0");
  AppendCapability("op");
  AppendCapability("cnorm");
  AppendCapability("rmkx");
  AppendCapability("rmcup");
  gScreenTaken = 1;

  wholeScreen_ = true;
  nextFrameNs_ = MonotonicNs();
  return true;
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
  if (plan_.slots == 16 && term::PairsNeeded(plan_) > COLOR_PAIRS - 1) plan_ = term::PlanColours(ColourDepth::Ansi8);
  if (plan_.slots == 8 && term::PairsNeeded(plan_) > COLOR_PAIRS - 1) plan_ = term::PlanColours(ColourDepth::None);
  for (int f = 0; f < plan_.slots; ++f)
    for (int b = 0; b < plan_.slots; ++b)
      if (f != b) init_extended_pair(term::PairNumber(plan_, f, b), plan_.slotColour[f], plan_.slotColour[b]);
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
  tcsetattr(gOutFd, TCSADRAIN, &gOutSaved);
  gScreenTaken = 0;
  surface_ = nullptr;
  pending_ = false;
}

void TerminalHost::RestoreDisplay() {
  LeaveScreen();
  if (gKeyModeOn) {
    // Unread bytes (the rest of a cursor key's sequence) go too, so the shell
    // does not receive them.
    tcsetattr(gInFd, TCSAFLUSH, &gInSaved);
    gKeyModeOn = 0;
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
    // Every poll takes a byte of the file; while none has come yet (a pipe),
    // the screen still follows at its frame rate.
    for (;;) {
      Service();
      pollfd p{STDIN_FILENO, POLLIN, 0};
      const int ready = poll(&p, 1, MillisecondsToNextFrame());
      if (ready != 0 && !(ready < 0 && errno == EINTR)) return ReadRedirectedKey(key);
    }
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
  if (screen_) {
    beep();
    return;
  }
  std::fputc('\a', stdout);
  std::fflush(stdout);
}

void TerminalHost::Service() {
  if (gResized) {
    gResized = 0;
    winsize size{};
    if (ioctl(gOutFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) resizeterm(size.ws_row, size.ws_col);
    // Smaller: what fits stays; larger again: everything is drawn anew.
    clearok(curscr, TRUE);
    wholeScreen_ = true;
  }
  if (!redirected_) DrainKeys();
  if (surface_ && (pending_ || wholeScreen_) && MonotonicNs() >= nextFrameNs_) DrawFrame();
}

void TerminalHost::DrainKeys() {
  wint_t value = 0;
  int status;
  while ((status = get_wch(&value)) != ERR) {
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
  KeyCode key;
  if (status == OK && value == 27) {
    keys_.Push(CharKey(27));
    return;
  }
  if (term::TranslateKey(status == KEY_CODE_YES, static_cast<uint32_t>(value), key)) keys_.Push(key);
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
  mvadd_wch(row, column, &c);
}

void TerminalHost::DrawFrame() {
  const GraphicsSurface& s = *surface_;
  const int rows = LINES < SHADOW_ROWS ? LINES : SHADOW_ROWS;
  const int columns = COLS < GRID_COLUMNS ? COLS : GRID_COLUMNS;
  if (wholeScreen_) werase(stdscr);
  bool any = wholeScreen_;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      bool same = !wholeScreen_ && std::memcmp(&drawnShadow_[r][c], &s.cells[r][c], sizeof(ShadowCell)) == 0;
      for (int y = r * 8; same && y < r * 8 + 8; ++y)
        same = std::memcmp(&drawnPixels_[y][c * 8], &s.pixels[y][c * 8], 8) == 0;
      if (same) continue;
      drawnShadow_[r][c] = s.cells[r][c];
      for (int y = r * 8; y < r * 8 + 8; ++y) std::memcpy(&drawnPixels_[y][c * 8], &s.pixels[y][c * 8], 8);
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
  if (redirected_ || gKeyModeOn || !isatty(gInFd)) return;
  if (tcgetattr(gInFd, &gInSaved) != 0) return;
  InstallHandlers();
  termios keyMode = gInSaved;
  keyMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keyMode.c_cc[VMIN] = 0;
  keyMode.c_cc[VTIME] = 0;
  gKeyModeOn = 1;
  tcsetattr(gInFd, TCSANOW, &keyMode);
}

KeyRead TerminalHost::ReadReportKey(KeyCode& key) {
  if (redirected_) return ReadRedirectedKey(key);
  pollfd p{gInFd, POLLIN, 0};
  if (poll(&p, 1, REPORT_KEY_WAIT_MS) <= 0) return KeyRead::None;
  unsigned char byte;
  const ssize_t n = read(gInFd, &byte, 1);
  if (n == 1) {
    key = CharKey(byte);
    return KeyRead::Key;
  }
  // End of input on the terminal (Ctrl+D in a line-mode terminal, or hang-up).
  return n == 0 ? KeyRead::EndOfInput : KeyRead::None;
}

}  // namespace

std::unique_ptr<Host> MakeTerminalHost() { return std::make_unique<TerminalHost>(); }

}  // namespace nus
