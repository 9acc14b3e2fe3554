// What every text the user reads must hold, where a machine can tell: one
// lira is "1 lira", never "1 lire", in the help, the instructions, the
// pages and files shipped with the program and the hosts' messages.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/options.h"
#include "help/help_pages.h"
#include "support/watched_files.h"

namespace nus {
namespace {

// Where "1 lire" stands as an amount of one (not the end of 1936,27 or 21).
std::vector<size_t> OneLire(const std::string& text) {
  std::vector<size_t> found;
  for (size_t at = text.find("1 lire"); at != std::string::npos; at = text.find("1 lire", at + 1)) {
    const char before = at > 0 ? text[at - 1] : ' ';
    if (!std::isdigit(static_cast<unsigned char>(before)) && before != ',' && before != '.')
      found.push_back(at);
  }
  return found;
}

TEST(UserTexts, NoTextSaysLireAfterOne) {
  EXPECT_EQ(OneLire("1 lire"), std::vector<size_t>{0});  // the check itself
  EXPECT_TRUE(OneLire("1936,27 lire; 21 lire").empty());

  char* data = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  ASSERT_NE(out, nullptr);
  PrintHelp(out);
  std::fclose(out);
  const std::string help(data, size);
  std::free(data);
  EXPECT_TRUE(OneLire(help).empty()) << help;

  for (int page = 0; page < HELP_PAGE_COUNT; ++page)
    for (int line = 0; line < HELP_PAGE_LINES; ++line)
      EXPECT_TRUE(OneLire(std::string(HELP_PAGES[page][line], HELP_LINE_WIDTH)).empty())
          << "page " << page + 1 << ": " << HELP_PAGES[page][line];

  // The messages as their sources write them, and the files shipped.
  namespace fs = std::filesystem;
  const fs::path root = NUS_SOURCE_DIR;
  size_t files = 0;
  for (const char* folder : {"frontend", "platform", "calculator", "app", "dist"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".html" &&
                                       ext != ".js" && ext != ".in" && ext != ".py"))
        continue;
      ++files;
      const std::string text = test::ReadFile(entry.path().string());
      for (size_t at : OneLire(text))
        ADD_FAILURE() << entry.path() << ": " << text.substr(at >= 20 ? at - 20 : 0, 40);
    }
  }
  EXPECT_GT(files, 20u);
}

}  // namespace
}  // namespace nus
