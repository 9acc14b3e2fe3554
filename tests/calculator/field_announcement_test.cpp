// The sentence a screen reader is given after a key: the active field's
// figures, its name when it moves, the change due when it moves, the help
// page turned, from real runs of the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "calculator/field_announcement.h"
#include "console/text_screen.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::RunScript;

std::string Describe(SpokenState& spoken) {
  char out[ANNOUNCEMENT_CAPACITY];
  std::memset(out, 'z', sizeof out);
  const size_t n = DescribeActiveField(Surface, spoken, out);
  EXPECT_LT(n, ANNOUNCEMENT_CAPACITY);
  EXPECT_EQ(n, std::strlen(out));
  return std::string(out, n);
}

struct Case {
  const char* keys;  // after the key that ends the presentation
  const char* said;
};

const Case CASES[] = {
    // The fresh screen again, and a key that changes nothing on it: nothing
    // new to say.
    {"", ""},
    {"C", ""},
    // The same field as on the fresh screen: its figures alone, the new
    // figure's currency first.
    {"5", "0,05 euro, 97 lire."},
    {"{RIGHT}1", "A, importo da pagare, in lire: 1 lira, 0,00 euro."},
    // Another field: its name first.
    {"1250{DOWN}{RIGHT}", "B1, parte contanti, in lire: 0 lire, 0,00 euro."},
    {"1250{DOWN}2000", "B1, parte contanti, in euro: 20,00 euro, 38725 lire."},
    // B2 shows the part still to be paid, negative once B1 covers the price.
    {"1250{DOWN}2000{DOWN}", "B2, parte contanti, in euro: meno 7,50 euro, meno 14522 lire."},
    {"1250{DOWN}2000{DOWN}5000",
     "B2, parte contanti, in euro: 50,00 euro, 96814 lire. "
     "Resto: 57,50 euro, 111336 lire."},
    // Part of the change given on C1: what C2 is left to give.
    {"1250{DOWN}2000{DOWN}C{DOWN}500",
     "C1, resto contanti, in euro: 5,00 euro, 9681 lire. "
     "Resto: 7,50 euro, 14522 lire. Ancora da dare, C2: 2,50 euro, 4841 lire."},
    {"{UP}{LEFT}", "C2, resto contanti, in lire: 0 lire, 0,00 euro."},
    // The figures as the form writes them, not the digits typed (two were refused).
    {"{RIGHT}99999999999", "A, importo da pagare, in lire: 999999999 lire, 516456,90 euro."},
};

TEST(FieldAnnouncement, SaysTheActiveFieldAndTheChangeWhenItMoves) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.keys);
    // What was said on the fresh work screen is where the change starts from.
    RunScript("x");
    SpokenState spoken;
    EXPECT_EQ(Describe(spoken), "A, importo da pagare, in euro: 0,00 euro, 0 lire.");
    RunScript(std::string("x") + c.keys);
    EXPECT_EQ(Describe(spoken), c.said);
    // Said once: the same screen again gives nothing new to say.
    EXPECT_EQ(Describe(spoken), "");
  }
}

// Typing on in the same field: the new figure alone when the change due
// moves, so that "Resto" comes early, before the next key cuts it off.
TEST(FieldAnnouncement, SaysTheChangeEarlyWhileTyping) {
  RunScript("x1250{DOWN}2000{DOWN}{RIGHT}500");
  SpokenState spoken;
  Describe(spoken);
  RunScript("x1250{DOWN}2000{DOWN}{RIGHT}5000");
  EXPECT_EQ(Describe(spoken), "5000 lire. Resto: 10,08 euro, 19522 lire.");
}

// A change due the host believes cut off by a key: said again at the end of
// the next sentence, or alone when nothing else changed; never with a help
// page, and never on the first reading, which has said nothing yet.
TEST(FieldAnnouncement, SaysTheChangeDueAgainWhenAskedTo) {
  RunScript("x1250{DOWN}2000{DOWN}{RIGHT}500");
  SpokenState spoken;
  Describe(spoken);
  RunScript("x1250{DOWN}2000{DOWN}{RIGHT}5000");
  EXPECT_EQ(Describe(spoken), "5000 lire. Resto: 10,08 euro, 19522 lire.");
  EXPECT_TRUE(spoken.changeDueSaid);

  char out[ANNOUNCEMENT_CAPACITY];
  RunScript("x1250{DOWN}2000{DOWN}{RIGHT}5000{UP}");
  DescribeActiveField(Surface, spoken, out, true);
  EXPECT_STREQ(out,
               "B1, parte contanti, in lire: 38725 lire, 20,00 euro. "
               "Resto: 10,08 euro, 19522 lire.");
  EXPECT_TRUE(spoken.changeDueSaid);
  // Nothing else changed: the change due alone, and nothing when not asked.
  DescribeActiveField(Surface, spoken, out, true);
  EXPECT_STREQ(out, "Resto: 10,08 euro, 19522 lire.");
  EXPECT_EQ(DescribeActiveField(Surface, spoken, out, false), 0u);
  // A new figure, the change due unmoved: the figure alone, then the change.
  RunScript("x1250{DOWN}2000{DOWN}{RIGHT}5000{UP}{DOWN}{DOWN}5");
  DescribeActiveField(Surface, spoken, out, false);
  EXPECT_FALSE(spoken.changeDueSaid) << out;
  RunScript("x1250{DOWN}2000{DOWN}{RIGHT}5000{UP}{DOWN}{DOWN}55");
  DescribeActiveField(Surface, spoken, out, true);
  EXPECT_STREQ(
      out, "55 lire. Resto: 10,08 euro, 19522 lire. Ancora da dare, C2: 19467 lire, 10,05 euro.");
  EXPECT_TRUE(spoken.changeDueSaid);

  RunScript("x1250{DOWN}2000{DOWN}{RIGHT}5000I");
  DescribeActiveField(Surface, spoken, out, true);
  EXPECT_EQ(std::string(out).rfind("Istruzioni, pagina 1 di 6.", 0), 0u) << out;
  EXPECT_EQ(std::string(out).find("Resto"), std::string::npos) << out;
  EXPECT_FALSE(spoken.changeDueSaid);

  RunScript("x");
  SpokenState fresh;
  DescribeActiveField(Surface, fresh, out, true);
  EXPECT_STREQ(out, "A, importo da pagare, in euro: 0,00 euro, 0 lire.");
  EXPECT_FALSE(fresh.changeDueSaid);
}

TEST(FieldAnnouncement, FirstReadingOnlyNotesTheChange) {
  RunScript("x1250{DOWN}2000{DOWN}5000");
  SpokenState spoken;
  EXPECT_EQ(Describe(spoken), "B2, parte contanti, in euro: 50,00 euro, 96814 lire.");
  EXPECT_TRUE(spoken.known);
}

TEST(FieldAnnouncement, SaysTheHelpPageTurnedAndItsText) {
  RunScript("x");
  SpokenState spoken;
  Describe(spoken);
  for (int page = 1; page <= 7; ++page) {
    std::string keys(static_cast<size_t>(page) + 1, 'I');
    keys[0] = 'x';
    RunScript(keys);
    char title[32];
    std::snprintf(title, sizeof title, "Istruzioni, pagina %d di 6. ", (page - 1) % 6 + 1);
    const std::string said = Describe(spoken);
    EXPECT_EQ(said.rfind(title, 0), 0u) << said;
    // The page's own words follow, without the blanks that lay them out.
    EXPECT_EQ(said.find("  "), std::string::npos) << said;
    EXPECT_GT(said.size(), 60u) << said;
  }
  // The same page is not read again.
  EXPECT_EQ(Describe(spoken), "");
}

TEST(FieldAnnouncement, SaysNothingWhileTheFormIsNotShowing) {
  RunScript("");  // the presentation's first frame
  SpokenState spoken;
  EXPECT_FALSE(FormOnScreen(Surface));
  EXPECT_EQ(Describe(spoken), "");
  EXPECT_FALSE(spoken.known);
}

}  // namespace
}  // namespace nus
