// Arbitrary bytes as a replay script, parsed and judged: an error points at
// a byte that can be wrong there and says so in printable text; a script
// that parses gives one step per key byte and per braced name, in a compact
// form no larger than the text. Shared by the libFuzzer target and the test
// that replays its committed seeds, so a finding reproduces in an ordinary
// build too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace nus::fuzz {

// Empty when every check held, else what broke.
std::string CheckScriptParse(const uint8_t* data, size_t size);

}  // namespace nus::fuzz
