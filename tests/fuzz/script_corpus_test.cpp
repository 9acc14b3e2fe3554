// Every committed seed of the script parser's fuzz target, and every input a
// fuzz run of it once broke, parsed through the same checks in the ordinary
// test build, so no finding comes back.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fuzz/script_parse_check.h"

namespace nus::fuzz {
namespace {

namespace fs = std::filesystem;

std::string Check(const std::string& bytes) {
  return CheckScriptParse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(ScriptParseCorpus, EverySeedAndRegressionHoldsTheChecks) {
  size_t seeds = 0;
  for (const char* folder : {"script_corpus", "script_regressions"}) {
    const fs::path dir = fs::path(NUS_SOURCE_DIR) / "tests/fuzz" / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      EXPECT_EQ(Check(bytes), "") << entry.path();
      ++seeds;
    }
  }
  EXPECT_GT(seeds, 0u);
}

// Scripts that parse and scripts that fail in each way both meet the checks.
TEST(ScriptParseChecks, HoldForGoodAndBadScripts) {
  for (const std::string& script :
       {std::string("x{UP}\n{wait 5}"), std::string("{UP"), std::string("ab\x01"),
        std::string("{shot a\0b}", 10), std::string("\t}"), std::string("\n\n{\x1b}")})
    EXPECT_EQ(Check(script), "") << script;
}

}  // namespace
}  // namespace nus::fuzz
