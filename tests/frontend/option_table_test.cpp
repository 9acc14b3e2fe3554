// The options are said once, in the front end's table: the help and the
// usage are made from it, and the man page, the README and the list in
// docs/quirks.md, written by hand, must name the same options in the same
// order with the same value names, the man page in its synopsis too.
#include "frontend/option_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/options.h"
#include "support/watched_files.h"

namespace nus {
namespace {

using nus::test::ReadFile;

std::vector<std::string> TableTitles() {
  std::vector<std::string> titles;
  for (const OptionSpec& o : OPTION_TABLE) titles.push_back(OptionTitle(o));
  return titles;
}

std::string Printed(void (*print)(std::FILE*)) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  if (!out) return {};
  print(out);
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

// Columns on a terminal: one for each UTF-8 character.
size_t Columns(const std::string& line) {
  size_t columns = 0;
  for (char c : line)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  return columns;
}

std::string Section(const std::string& text, const std::string& heading,
                    const std::string& nextHeading) {
  const size_t from = text.find(heading);
  if (from == std::string::npos) return {};
  const size_t to = text.find(nextHeading, from + heading.size());
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The option a man page's tag line names, as the help's column writes it:
// ".BR \-h ", " \-\-help" is "-h, --help", ".BI \-\-scale " N"" is "--scale N".
std::string TagTitle(const std::string& line) {
  std::string plain;
  for (size_t i = line.find(' ') + 1; i < line.size(); ++i) {
    if (line.compare(i, 2, "\\-") == 0) {
      plain += '-';
      ++i;
    } else if (line[i] != '"') {
      plain += line[i];
    }
  }
  std::istringstream words(plain);
  std::string title, word;
  while (words >> word) title += (title.empty() || word == "," ? "" : " ") + word;
  return title;
}

TEST(OptionTable, HelpLinesFitAnEightyColumnTerminal) {
  EXPECT_EQ(Printed(PrintHelp), HelpText(HelpSystem::Posix));
  for (const HelpSystem system : {HelpSystem::Posix, HelpSystem::Windows}) {
    SCOPED_TRACE(system == HelpSystem::Windows ? "Windows" : "POSIX");
    const std::string help = HelpText(system);
    ASSERT_FALSE(help.empty());
    std::istringstream lines(help);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
      EXPECT_LE(Columns(line), HELP_WIDTH) << line;
      ++count;
    }
    EXPECT_GT(count, static_cast<int>(OPTION_COUNT));
    // Every option of the table has its line, in the table's order.
    size_t at = 0;
    for (const OptionSpec& o : OPTION_TABLE) {
      at = help.find("\n  " + OptionTitle(o) + "  ", at);
      EXPECT_NE(at, std::string::npos) << OptionTitle(o);
    }
  }
}

// The Windows program has no terminal host and ends by no signal: its help
// says neither that it falls back on a terminal nor what a signal gives, and
// its --terminal line says there is none; the rest is the POSIX help's.
TEST(OptionTable, WindowsHelpPromisesNoTerminal) {
  const std::string posix = HelpText(HelpSystem::Posix), windows = HelpText(HelpSystem::Windows);
  for (const char* promise : {"usa il terminale", "dal segnale n", "solo il terminale"}) {
    EXPECT_NE(posix.find(promise), std::string::npos) << promise;
    EXPECT_EQ(windows.find(promise), std::string::npos) << promise;
  }
  EXPECT_NE(windows.find("  --terminal     questa versione per Windows non ha il terminale"),
            std::string::npos)
      << windows;
  for (const char* same : {"Uso: nusteligon [--window | --terminal]", "Tasti: cifre, frecce",
                           "  --scale N      finestra di N volte 640 x 480"})
    EXPECT_NE(windows.find(same), std::string::npos) << same;
}

TEST(OptionTable, UsageNamesEveryOptionAndWraps) {
  const std::string usage = UsageText(HELP_WIDTH);
  EXPECT_EQ(usage,
            "Uso: nusteligon [--window | --terminal] [--fullscreen] [--scale N] [--integer]\n"
            "                [--mute] [-h | --help] [-V | --version]\n");
  const std::string narrow = UsageText(40);
  std::istringstream lines(narrow);
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 40u) << line;
  for (const OptionSpec& o : OPTION_TABLE)
    EXPECT_NE(narrow.find(std::string("--") + o.longName), std::string::npos) << o.longName;
}

TEST(OptionTable, GetoptEntriesComeFromTheTable) {
  ASSERT_EQ(LONG_OPTIONS.size(), OPTION_COUNT + 1);
  for (size_t i = 0; i < OPTION_COUNT; ++i) {
    EXPECT_STREQ(LONG_OPTIONS[i].name, OPTION_TABLE[i].longName);
    EXPECT_EQ(LONG_OPTIONS[i].val, OPTION_TABLE[i].id);
    EXPECT_EQ(LONG_OPTIONS[i].has_arg, OPTION_TABLE[i].valueName ? required_argument : no_argument);
  }
  EXPECT_EQ(LONG_OPTIONS[OPTION_COUNT].name, nullptr);
  EXPECT_STREQ(SHORT_OPTIONS.data(), "+:hV");
}

TEST(OptionTable, ManPageListsTheSameOptions) {
  const std::string page = ReadFile(NUS_SOURCE_DIR "/dist/nusteligon.1.in");
  const std::string options = Section(page, "\n.SH OPTIONS\n", "\n.SH ");
  ASSERT_FALSE(options.empty());
  std::vector<std::string> tags;
  std::istringstream lines(options);
  std::string line, previous;
  while (std::getline(lines, line)) {
    if (previous == ".TP") tags.push_back(TagTitle(line));
    previous = line;
  }
  EXPECT_EQ(tags, TableTitles());
  // The synopsis names each of them too.
  const std::string synopsis = Section(page, "\n.SH SYNOPSIS\n", "\n.SH ");
  for (const OptionSpec& o : OPTION_TABLE) {
    EXPECT_NE(synopsis.find(std::string("\\-\\-") + o.longName), std::string::npos) << o.longName;
    if (o.shortName) {
      EXPECT_NE(synopsis.find(std::string("\\-") + o.shortName + " "), std::string::npos)
          << o.shortName;
    }
  }
}

TEST(OptionTable, ReadmeTableListsTheSameOptions) {
  const std::string readme = ReadFile(NUS_SOURCE_DIR "/README.md");
  const std::string options = Section(readme, "\n## Options\n", "\n## ");
  ASSERT_FALSE(options.empty());
  std::vector<std::string> rows;
  std::istringstream lines(options);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("| `", 0) != 0) continue;
    std::string cell = line.substr(2, line.find(" |", 2) - 2), title;
    for (char c : cell)
      if (c != '`') title += c;
    rows.push_back(title);
  }
  EXPECT_EQ(rows, TableTitles());
}

TEST(OptionTable, QuirksListNamesEveryOption) {
  const std::string quirks = ReadFile(NUS_SOURCE_DIR "/docs/quirks.md");
  const std::string entry = Section(quirks, "**Options are read**", "\n- ");
  ASSERT_FALSE(entry.empty());
  for (const OptionSpec& o : OPTION_TABLE)
    EXPECT_NE(entry.find(std::string("`--") + o.longName), std::string::npos) << o.longName;
}

}  // namespace
}  // namespace nus
