// The report's one-key wait on a real terminal (a pseudo-terminal standing
// on standard input): the modes it sets and gives back, and what a read
// means when a key comes and when the terminal hangs up.
#include "platform/shared/system/one_key.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nus {
namespace {

// A pseudo-terminal whose far end stands on standard input for the test.
// A build sandbox may have none to give (no devpts mounted): the tests are
// skipped, saying so, rather than failed.
class OneKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) GTEST_SKIP() << "no pseudo-terminal here: posix_openpt: " << std::strerror(errno);
    if (grantpt(master_) != 0 || unlockpt(master_) != 0)
      GTEST_SKIP() << "no pseudo-terminal here: grantpt/unlockpt: " << std::strerror(errno);
    const char* name = ptsname(master_);
    const int slave = name ? open(name, O_RDWR | O_NOCTTY) : -1;
    if (slave < 0)
      GTEST_SKIP() << "no pseudo-terminal here: cannot open " << (name ? name : "its far end")
                   << ": " << std::strerror(errno);
    savedStdin_ = dup(STDIN_FILENO);
    ASSERT_GE(dup2(slave, STDIN_FILENO), 0);
    close(slave);
    ASSERT_EQ(tcgetattr(STDIN_FILENO, &before_), 0);
  }
  void TearDown() override {
    LeaveOneKeyMode();
    if (savedStdin_ >= 0) {
      dup2(savedStdin_, STDIN_FILENO);
      close(savedStdin_);
    }
    if (master_ >= 0) close(master_);
  }
  KeyRead WaitForKey(KeyCode& key) {
    KeyRead read = KeyRead::None;
    for (int i = 0; i < 40 && read == KeyRead::None; ++i) read = ReadOneKey(key, 50);
    return read;
  }

  int master_ = -1;
  int savedStdin_ = -1;
  termios before_{};
};

TEST_F(OneKeyTest, OneKeyWithoutEnterOrEchoAndTheModeBackAfter) {
  ASSERT_TRUE(EnterOneKeyMode());
  termios during{};
  ASSERT_EQ(tcgetattr(STDIN_FILENO, &during), 0);
  EXPECT_FALSE(during.c_lflag & ICANON);
  EXPECT_FALSE(during.c_lflag & ECHO);
  EXPECT_TRUE(during.c_lflag & ISIG) << "Ctrl+C and Ctrl+Z keep their meaning";
  ASSERT_EQ(write(master_, "q", 1), 1);
  KeyCode key;
  ASSERT_EQ(WaitForKey(key), KeyRead::Key);
  EXPECT_EQ(key, CharKey('q'));
  LeaveOneKeyMode();
  EXPECT_FALSE(OneKeyModeOn());
  termios after{};
  ASSERT_EQ(tcgetattr(STDIN_FILENO, &after), 0);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
}

TEST_F(OneKeyTest, HungUpTerminalEndsTheWait) {
  ASSERT_TRUE(EnterOneKeyMode());
  close(master_);
  master_ = -1;
  KeyCode key;
  EXPECT_EQ(WaitForKey(key), KeyRead::EndOfInput);
}

}  // namespace
}  // namespace nus
