/*
 * Redirects descriptor 2 to /dev/null and back, the caller holding the saved duplicate between.
 */
#include "platform/sdl/quiet_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace nus {

int SendErrorNowhere() {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // dup2 runs last, so an earlier failure leaves standard error untouched.
  const bool done = saved >= 0 && nowhere >= 0 && dup2(nowhere, STDERR_FILENO) >= 0;
  if (nowhere >= 0) close(nowhere);
  if (done) return saved;
  if (saved >= 0) close(saved);
  return -1;
}

void BringErrorBack(int saved) {
  if (saved < 0) return;
  // This also closes descriptor 2's hold on /dev/null.
  dup2(saved, STDERR_FILENO);
  close(saved);
}

}  // namespace nus
