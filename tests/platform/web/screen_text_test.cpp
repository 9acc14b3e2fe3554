// The screen reader's view of the browser page: the text copy of the screen,
// read off the text shadow of a real run. (The sentence said after a key is
// the calculator's, tested with it.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/web/key_map.h"
#include "platform/web/screen_text.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::RunScript;

std::string ScreenText() {
  ShadowText text;
  ReadShadowText(Surface, text);
  static char out[SCREEN_TEXT_CAPACITY];
  return std::string(out, FormatScreenText(text, out));
}

std::string Line(const std::string& text, int row) {
  size_t at = 0;
  for (int r = 1; r < row; ++r) at = text.find('\n', at) + 1;
  return text.substr(at, text.find('\n', at) - at);
}

TEST(WebScreenReader, TextCopyHoldsTheSixtyRowsAsTheScreenShowsThem) {
  RunScript("x1250{DOWN}2000{DOWN}5000");
  std::string text = ScreenText();
  int lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_EQ(lines, 60);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(Line(text, 15), "    A) Importo da pagare in EURO       12.50  in LIRE        24203");
  EXPECT_EQ(Line(text, 24), "                   Resto in EURO       57.50  in LIRE       111336");
  // The rules in their Unicode forms, trailing blanks dropped.
  EXPECT_EQ(
      Line(text, 16), std::string(28, ' ') + [] {
        std::string s;
        for (int i = 0; i < 16; ++i) s += "\u2550";
        s += "     ";
        for (int i = 0; i < 17; ++i) s += "\u2550";
        return s;
      }());
  EXPECT_EQ(Line(text, 17), "");
}

TEST(WebScreenReader, TextCopyChangesWithCharactersNotWithColours) {
  RunScript("x");
  ShadowText before, after;
  ReadShadowText(Surface, before);
  // The flashing address is redrawn in another colour on every pass.
  Surface.cells[33][50].colour ^= 1;
  ReadShadowText(Surface, after);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  Surface.cells[14][40].character = '7';
  ReadShadowText(Surface, after);
  EXPECT_NE(std::memcmp(&before, &after, sizeof before), 0);
}

// The keypad's buttons hand over exactly the key their token stands for in
// the replay script language.
TEST(WebKeypad, EveryButtonTokenGivesTheReplaysKey) {
  const char* const TOKENS[] = {"0", "1",    "2", "3",    "4",      "5",      "6",
                                "7", "8",    "9", "{UP}", "{DOWN}", "{LEFT}", "{RIGHT}",
                                "C", "{BS}", "I", "R",    "{ESC}"};
  for (const char* token : TOKENS) {
    SCOPED_TRACE(token);
    auto events = test::ParsedScript(token);
    ASSERT_EQ(events.size(), 1u);
    MappedKey mapped = KeyForToken(token);
    ASSERT_TRUE(mapped.deliver);
    EXPECT_EQ(mapped.key, events[0].key);
  }
  for (const char* other : {"", "x", "12", "{ENTER}", "{up}", "c", "{BS", "ESC"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(KeyForToken(other).deliver);
  }
}

}  // namespace
}  // namespace nus
