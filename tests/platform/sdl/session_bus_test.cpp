// The look at the session bus before SDL starts: a listener that takes the
// connection and never answers is silent (SDL would wait on it for ever), one
// that answers is left to SDL, and an address that reaches nothing is absent.
#ifndef NUS_NO_SDL
#include "platform/sdl/session_bus.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

namespace nus {
namespace {

// A listening socket in a fresh folder; answers each greeting when asked to.
class Listener {
 public:
  explicit Listener(bool answers) {
    char folder[] = "/tmp/nus-bus-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    path_ = folder_ + "/bus";
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd_, 4), 0);
    if (answers)
      server_ = std::thread([fd = fd_] {
        const int client = accept(fd, nullptr, nullptr);
        if (client < 0) return;
        char greeting[128];
        if (read(client, greeting, sizeof greeting) > 0) {
          constexpr char OK[] = "OK 0123456789abcdef0123456789abcdef\r\n";
          if (write(client, OK, sizeof OK - 1) < 0) {
          }
        }
        close(client);
      });
  }
  ~Listener() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    if (server_.joinable()) server_.join();
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string folder_, path_;
  int fd_ = -1;
  std::thread server_;
};

struct BusCase {
  const char* name;
  bool answers;
  const char* before;  // address entries ahead of the listener's
  SessionBus want;
};

class SessionBusTest : public ::testing::TestWithParam<BusCase> {};

TEST_P(SessionBusTest, GreetingAnsweredOrNot) {
  const BusCase& c = GetParam();
  Listener listener(c.answers);
  const std::string address =
      std::string(c.before) + "unix:path=" + listener.Path() + ",guid=0123456789abcdef";
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  // Short for the silent ones (the whole wait is spent), long for the one
  // that answers (a loaded machine may be slow to).
  EXPECT_EQ(LookAtSessionBus(c.want == SessionBus::Silent ? 300 : 20000), c.want);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

INSTANTIATE_TEST_SUITE_P(
    Buses, SessionBusTest,
    ::testing::Values(BusCase{"answers", true, "", SessionBus::Answers},
                      BusCase{"silent", false, "", SessionBus::Silent},
                      // The bus library goes on to the next entry when one
                      // cannot be reached, and so does the look.
                      BusCase{"silent_after_missing", false, "unix:path=/nonexistent/bus;",
                              SessionBus::Silent},
                      BusCase{"answers_after_missing", true, "unix:abstract=nus-no-such-bus;",
                              SessionBus::Answers}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionBus, NothingToReach) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  EXPECT_EQ(LookAtSessionBus(20000), SessionBus::Absent);
  // Turned away, the address reaches nothing.
  TurnAwayFromSessionBus();
  EXPECT_EQ(LookAtSessionBus(20000), SessionBus::Absent);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace nus
#endif
