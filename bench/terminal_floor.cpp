// The floor the terminal host's idle CPU is measured against
// (terminal_idle.sh): the least a curses program must do to keep the idle
// work screen on view. It fills an 80 x 60 screen with text once, then at
// the host's pace (about 60 frames a second, resting in poll between them)
// rewrites the 18 cells of the maker's address in a colour that changes
// every frame, as the work screen's flashing address does. ESC ends it.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <clocale>

namespace {

constexpr long long FRAME_NS = 1000000000LL / 60;

long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main() {
  std::setlocale(LC_CTYPE, "");
  if (!initscr()) return 1;
  raw();
  noecho();
  nodelay(stdscr, TRUE);
  keypad(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  curs_set(0);
  start_color();
  for (short c = 1; c < 8; ++c) init_pair(c, c, COLOR_BLACK);
  for (int row = 0; row < 60 && row < LINES; ++row)
    for (int column = 0; column < 80 && column < COLS; ++column)
      mvaddch(row, column, static_cast<chtype>('a' + (row + column) % 26) | COLOR_PAIR(7));
  refresh();

  long long next = MonotonicNs();
  for (int frame = 0;; ++frame) {
    for (int key; (key = getch()) != ERR;)
      if (key == 27) {
        endwin();
        return 0;
      }
    const long long now = MonotonicNs();
    if (now >= next) {
      attrset(COLOR_PAIR(1 + frame % 4) | (frame & 4 ? A_BOLD : A_NORMAL));
      mvaddstr(33, 50, "nusteligon.example");
      refresh();
      next = now + FRAME_NS;
    }
    const long long left = next - MonotonicNs();
    pollfd p{STDIN_FILENO, POLLIN, 0};
    poll(&p, 1, left <= 0 ? 1 : static_cast<int>((left + 999999) / 1000000));
  }
}
