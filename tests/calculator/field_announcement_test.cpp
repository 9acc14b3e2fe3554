// The sentence a screen reader is given after a key: the active field, its
// amounts and the change due when it moves, from real runs of the program.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calculator/field_announcement.h"
#include "console/text_screen.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::RunScript;

std::string Describe(SpokenChange& spoken) {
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
    {"", "Campo attivo A in euro, importo da pagare: 0.00 euro, 0 lire."},
    {"5", "Campo attivo A in euro, importo da pagare: 0.05 euro, 97 lire."},
    {"1250{DOWN}{RIGHT}", "Campo attivo B1 in lire, parte contanti: 0.00 euro, 0 lire."},
    {"1250{DOWN}2000", "Campo attivo B1 in euro, parte contanti: 20.00 euro, 38725 lire."},
    // B2 shows the part still to be paid, negative once B1 covers the price.
    {"1250{DOWN}2000{DOWN}", "Campo attivo B2 in euro, parte contanti: -7.50 euro, -14522 lire."},
    {"1250{DOWN}2000{DOWN}5000",
     "Campo attivo B2 in euro, parte contanti: 50.00 euro, 96814 lire. "
     "Resto: 57.50 euro, 111336 lire."},
    {"1250{DOWN}2000{DOWN}C{DOWN}500",
     "Campo attivo C1 in euro, resto contanti: 5.00 euro, 9681 lire. "
     "Resto: 7.50 euro, 14522 lire."},
    {"{UP}{LEFT}", "Campo attivo C2 in lire, resto contanti: 0.00 euro, 0 lire."},
    {"1250{DOWN}{DOWN}{DOWN}{RIGHT}5000",
     "Campo attivo C1 in lire, resto contanti: 2.58 euro, 5000 lire."},
    // The figures as the form writes them, not the digits typed (two were refused).
    {"{RIGHT}99999999999",
     "Campo attivo A in lire, importo da pagare: 516456.90 euro, 999999999 lire."},
};

TEST(FieldAnnouncement, SaysTheActiveFieldAndTheChangeWhenItMoves) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.keys);
    // What was said on the fresh work screen is where the change starts from.
    RunScript("x");
    SpokenChange spoken;
    Describe(spoken);
    RunScript(std::string("x") + c.keys);
    EXPECT_EQ(Describe(spoken), c.said);
    // Said once: the same screen again does not repeat the change.
    const std::string again = Describe(spoken);
    EXPECT_EQ(again.find("Resto:"), std::string::npos) << again;
  }
}

TEST(FieldAnnouncement, FirstReadingOnlyNotesTheChange) {
  RunScript("x1250{DOWN}2000{DOWN}5000");
  SpokenChange spoken;
  EXPECT_EQ(Describe(spoken), "Campo attivo B2 in euro, parte contanti: 50.00 euro, 96814 lire.");
  EXPECT_TRUE(spoken.known);
}

TEST(FieldAnnouncement, SaysNothingWhileTheFormIsNotShowing) {
  RunScript("");  // the presentation's first frame
  SpokenChange spoken;
  EXPECT_EQ(Describe(spoken), "");
  EXPECT_FALSE(spoken.known);
}

}  // namespace
}  // namespace nus
