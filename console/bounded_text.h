// Text appended to a caller's fixed buffer, for the texts handed to a screen
// reader: what does not fit is dropped, and nothing is written past the end.
#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

namespace nus {

struct BoundedText {
  char* out;
  size_t capacity;
  size_t length = 0;

  void Put(std::string_view text) {
    const size_t n = text.size() < capacity - length ? text.size() : capacity - length;
    std::memcpy(out + length, text.data(), n);
    length += n;
  }
};

}  // namespace nus
