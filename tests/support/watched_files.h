// For tests that run the program as a process of its own and watch what it
// leaves in files: a file's bytes, and a wait for a condition with a limit.
#pragma once
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace nus::test {

// The file's bytes; empty when it cannot be read (not written yet).
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls every 50 ms until done() holds or the seconds are over; the last
// answer of done() is the result.
inline bool WaitUntil(const std::function<bool()>& done, double seconds = 15) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

}  // namespace nus::test
