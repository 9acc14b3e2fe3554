// Which standard inputs are keys the user redirected.
#include "platform/shared/system/redirected_input.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace nus {
namespace {

// Standard input replaced for one test, and put back.
class StandardInput {
 public:
  explicit StandardInput(int fd) : saved_(dup(0)) { dup2(fd, 0); }
  ~StandardInput() {
    dup2(saved_, 0);
    close(saved_);
  }
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;

 private:
  int saved_;
};

// Started from inetd, a systemd socket unit or socat, the keys come from a
// socket.
TEST(RedirectedInputKind, ASocketIsRedirectedInput) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  {
    StandardInput in(ends[0]);
    EXPECT_TRUE(StdinIsRedirected());
  }
  close(ends[0]);
  close(ends[1]);
}

TEST(RedirectedInputKind, PipesAndFilesAreAndDevicesAreNot) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  {
    StandardInput in(ends[0]);
    EXPECT_TRUE(StdinIsRedirected());
  }
  close(ends[0]);
  close(ends[1]);
  const int null = open("/dev/null", O_RDONLY);
  ASSERT_GE(null, 0);
  {
    StandardInput in(null);
    EXPECT_FALSE(StdinIsRedirected());
  }
  close(null);
}

}  // namespace
}  // namespace nus
