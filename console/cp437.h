// Code page 437 is the character set of every string the program writes; this
// table turns its bytes into Unicode for the font converter, the text view and
// the terminal.
#pragma once
#include <cstdint>

namespace nus {

// Unicode code point of each code page 437 byte (0 maps to U+0000).
extern const char32_t CP437_TO_UNICODE[256];

// Writes the UTF-8 form of a code page 437 byte into out (at least 4 bytes)
// and returns its length. Byte 0 comes out as a blank.
int Cp437ToUtf8(uint8_t byte, char* out);

}  // namespace nus
