// What the programs show of text a user gave them (an option's value, an
// argument, an environment variable, a script's bytes) and of a system
// error: messages go to a terminal, so no byte the user gave may reach it raw.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace nus {

// Bytes as they may be shown to a user: printable ASCII as it is, a
// backslash doubled, every other byte as \xNN; cut after `limit` bytes
// with "..." (0: no cut).
std::string EscapedText(std::string_view bytes, size_t limit = 0);

// A system error number in Italian, for the program's own messages (its
// texts are Italian whatever the locale); for the rare ones not listed, the
// number and its symbolic name, never the C library's English text.
std::string ItalianErrorText(int error);

}  // namespace nus
