// A slow line between a terminal and a program, for the tests: runs the
// command on a pseudo-terminal of its own and passes what it writes on to
// this program's standard output at a fixed rate. What the command writes is
// read at once and waits here however much there is, as in the buffers of a
// remote login over a weak line: the command can never tell from its writes
// how far behind the line is. What is typed goes to the command at once. The
// terminal's size is handed on. Ends with the command's exit status.
//   nus-slow-link BYTES_PER_SECOND COMMAND [ARGS...]
#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

termios Saved{};
bool Raw = false;

void PutBack() {
  if (Raw) tcsetattr(STDIN_FILENO, TCSADRAIN, &Saved);
}

double Seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool WriteAll(int fd, const char* bytes, ssize_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, static_cast<size_t>(length));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    length -= n;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BYTES_PER_SECOND COMMAND [ARGS...]\n", argv[0]);
    return 2;
  }
  const double rate = std::atof(argv[1]);
  if (rate <= 0) return 2;
  winsize size{};
  const bool sized = ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, sized ? &size : nullptr);
  if (child < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  if (tcgetattr(STDIN_FILENO, &Saved) == 0) {
    termios raw = Saved;
    cfmakeraw(&raw);
    Raw = tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0;
  }
  signal(SIGPIPE, SIG_IGN);
  // What the line may carry now: filled at the rate, up to a fiftieth of a
  // second's worth, so it never sends ahead in a burst.
  std::string queued;
  double allowance = 0;
  const double most = std::max(1.0, rate / 50);
  double last = Seconds();
  bool open = true;
  while (open || !queued.empty()) {
    const double now = Seconds();
    allowance = std::min(most, allowance + (now - last) * rate);
    last = now;
    if (allowance >= 1 && !queued.empty()) {
      const size_t n = std::min(queued.size(), static_cast<size_t>(allowance));
      if (!WriteAll(STDOUT_FILENO, queued.data(), static_cast<ssize_t>(n))) break;
      queued.erase(0, n);
      allowance -= static_cast<double>(n);
    }
    pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {open ? master : -1, POLLIN, 0}};
    const int wait = queued.empty() ? 100 : std::max(1, static_cast<int>(1000 / rate) + 1);
    if (poll(p, 2, wait) < 0 && errno != EINTR) break;
    if (p[0].revents & POLLIN) {
      char typed[256];
      const ssize_t n = read(STDIN_FILENO, typed, sizeof typed);
      if (n > 0 && open) WriteAll(master, typed, n);
    }
    if (open && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      char out[4096];
      const ssize_t n = read(master, out, sizeof out);
      if (n > 0)
        queued.append(out, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR)
        open = false;  // the command has ended (EIO)
    }
  }
  PutBack();
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
