/*
 * Reads keys as single bytes from a redirected standard input and turns the local wall clock into
 * the program's time of day.
 */
#include "platform/shared/system/redirected_input.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

namespace nus {

bool StdinIsRedirected() {
  struct stat s {};
  if (fstat(STDIN_FILENO, &s) != 0) return false;  // closed
  return S_ISREG(s.st_mode) || S_ISFIFO(s.st_mode) || S_ISSOCK(s.st_mode);
}

KeyRead ReadRedirectedKey(KeyCode& key) {
  unsigned char byte;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) {
      key = CharKey(byte);
      return KeyRead::Key;
    }
    if (n < 0 && errno == EINTR) continue;
    return KeyRead::EndOfInput;
  }
}

bool WaitForRedirectedInput(int milliseconds) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&p, 1, milliseconds);
  // A hang-up or a poll error counts as ready too, since a read can then report the end; only a
  // timeout or an interrupting signal gives false.
  return ready != 0 && !(ready < 0 && errno == EINTR);
}

TimeOfDay RealTimeOfDay() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  double fraction = duration<double>(now.time_since_epoch()).count();
  fraction -= static_cast<double>(static_cast<int64_t>(fraction));
  // Local time 01:02:03 with a fraction of 0.5 gives 3723.5 seconds.
  double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
  return TimeOfDayAtTick(TicksAtSeconds(seconds));
}

}  // namespace nus
