#include "platform/sdl/session_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace nus {

namespace {

// A value of a bus address, its %xx escapes undone.
std::string Unescaped(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      const char hex[3] = {value[i + 1], value[i + 2], 0};
      char* end = nullptr;
      const long byte = std::strtol(hex, &end, 16);
      if (end == hex + 2) {
        out += static_cast<char>(byte);
        i += 2;
        continue;
      }
    }
    out += value[i];
  }
  return out;
}

// The value of `key` in "transport:key=value,key=value", or empty.
std::string ValueOf(std::string_view entry, std::string_view key) {
  const size_t colon = entry.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view rest = entry.substr(colon + 1);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view pair = rest.substr(0, comma);
    if (pair.size() > key.size() && pair.substr(0, key.size()) == key && pair[key.size()] == '=')
      return Unescaped(pair.substr(key.size() + 1));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return {};
}

long long MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

enum class Reached { No, Answered, Silent };

// Connects to a local socket (a path, or an abstract name) and says the
// bus protocol's first words; any reply within the time counts.
Reached Greet(const std::string& name, bool abstract, long long deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t offset = abstract ? 1 : 0;
  if (name.empty() || name.size() + offset >= sizeof address.sun_path) return Reached::No;
  std::memcpy(address.sun_path + offset, name.data(), name.size());
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                  name.size() + (abstract ? 0 : 1));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Reached::No;
  Reached result = Reached::No;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    // A listener that takes no new connections at all is a silent one: the
    // bus library's own connection would wait on it.
    if (errno == EAGAIN) result = Reached::Silent;
    close(fd);
    return result;
  }
  // The credentials byte, then a request to be known by user id; the bus
  // answers it at once (OK, or REJECTED with what it takes instead).
  char uid[16];
  std::snprintf(uid, sizeof uid, "%u", static_cast<unsigned>(getuid()));
  std::string greeting(1, '\0');
  greeting += "AUTH EXTERNAL ";
  for (const char* p = uid; *p; ++p) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*p));
    greeting += hex;
  }
  greeting += "\r\n";
  if (send(fd, greeting.data(), greeting.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(greeting.size())) {
    close(fd);
    return Reached::No;
  }
  result = Reached::Silent;
  for (;;) {
    const long long left = deadline - MonotonicMs();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char reply[64];
    const ssize_t n = recv(fd, reply, sizeof reply, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // Words, or the connection closed: the bus has answered either way, and
    // the bus library will not wait on it.
    result = n > 0 ? Reached::Answered : Reached::No;
    break;
  }
  close(fd);
  return result;
}

}  // namespace

SessionBus LookAtSessionBus(int limitMs) {
  const long long deadline = MonotonicMs() + limitMs;
  std::string addresses;
  if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS"); named && *named) {
    addresses = named;
  } else if (const char* folder = std::getenv("XDG_RUNTIME_DIR"); folder && *folder == '/') {
    // What the bus library looks for when no address is named.
    addresses = std::string("unix:path=") + folder + "/bus";
  } else {
    return SessionBus::Absent;
  }
  std::string_view rest = addresses;
  while (!rest.empty()) {
    const size_t semicolon = rest.find(';');
    const std::string_view entry = rest.substr(0, semicolon);
    rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    if (entry.empty()) continue;
    Reached reached = Reached::No;
    if (entry.substr(0, 5) == "unix:") {
      std::string path = ValueOf(entry, "path");
      if (path.empty() && ValueOf(entry, "runtime") == "yes") {
        const char* folder = std::getenv("XDG_RUNTIME_DIR");
        if (folder && *folder == '/') path = std::string(folder) + "/bus";
      }
      if (!path.empty())
        reached = Greet(path, false, deadline);
      else
        reached = Greet(ValueOf(entry, "abstract"), true, deadline);
    } else {
      // Over the network or started on demand: not ours to judge.
      return SessionBus::Answers;
    }
    if (reached == Reached::Answered) return SessionBus::Answers;
    if (reached == Reached::Silent) return SessionBus::Silent;
  }
  return SessionBus::Absent;
}

void TurnAwayFromSessionBus() {
  // A socket path that cannot exist: the connection fails at once.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-bus", 1);
}

}  // namespace nus
