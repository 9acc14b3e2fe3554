// The screen reader's view of the browser page: the text copy of the screen
// and the sentence said after a key, read off the text shadow of a real run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/web/key_map.h"
#include "platform/web/screen_text.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::RunScript;

std::string Describe(SpokenChange& spoken) {
  char out[ANNOUNCEMENT_CAPACITY];
  size_t n = DescribeActiveField(Surface, spoken, out);
  EXPECT_LT(n, ANNOUNCEMENT_CAPACITY);
  EXPECT_EQ(n, std::strlen(out));
  return std::string(out, n);
}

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

struct Case {
  const char* keys;  // after the key that ends the presentation
  const char* said;
};

const Case CASES[] = {
    {"", "Campo attivo A) Importo da pagare in EURO: 0.00 in EURO, 0 in LIRE."},
    {"5", "Campo attivo A) Importo da pagare in EURO: 0.05 in EURO, 97 in LIRE."},
    {"1250{DOWN}{RIGHT}", "Campo attivo B1) Parte contanti in LIRE: 0.00 in EURO, 0 in LIRE."},
    {"1250{DOWN}2000", "Campo attivo B1) Parte contanti in EURO: 20.00 in EURO, 38725 in LIRE."},
    {"1250{DOWN}2000{DOWN}5000",
     "Campo attivo B2) Parte contanti in EURO: 50.00 in EURO, 96814 in LIRE. "
     "Resto: 57.50 in EURO, 111336 in LIRE."},
    {"{UP}{LEFT}", "Campo attivo C2) Resto contanti in LIRE: 0.00 in EURO, 0 in LIRE."},
    {"1250{DOWN}{DOWN}{DOWN}{RIGHT}5000",
     "Campo attivo C1) Resto contanti in LIRE: 2.58 in EURO, 5000 in LIRE."},
};

TEST(WebScreenReader, SaysTheActiveFieldAndTheChangeWhenItMoves) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.keys);
    // What was said on the fresh work screen is where the change starts from.
    RunScript("x");
    SpokenChange spoken;
    Describe(spoken);
    RunScript(std::string("x") + c.keys);
    EXPECT_EQ(Describe(spoken), c.said);
    // Said once: the same screen again does not repeat the change.
    std::string again = Describe(spoken);
    EXPECT_EQ(again.find("Resto:"), std::string::npos) << again;
  }
}

TEST(WebScreenReader, SaysNothingWhileTheFormIsNotShowing) {
  RunScript("");  // the presentation's first frame
  SpokenChange spoken;
  EXPECT_EQ(Describe(spoken), "");
  EXPECT_FALSE(spoken.known);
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
