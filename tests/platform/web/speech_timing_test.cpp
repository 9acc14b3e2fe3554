// When the page takes the change due for cut off by a key: rhythms of keys
// after a sentence that said it, against espeak-ng's own times.
#include <gtest/gtest.h>

#include "platform/web/speech_timing.h"

namespace nus {
namespace {

// espeak-ng -v it -w, frames / rate, at its default rate.
struct Timed {
  const char* sentence;
  double seconds;
};
const Timed TIMED[] = {
    {"Resto: 10,08 euro, 19522 lire.", 5.13},
    {"5000 lire. Resto: 10,08 euro, 19522 lire.", 6.43},
    {"B1, parte contanti, in lire: 38725 lire, 20,00 euro.", 7.07},
    {"B2, parte contanti, in euro: meno 7,50 euro, meno 14522 lire.", 7.60},
    {"A, importo da pagare, in euro: 0,00 euro, 0 lire.", 4.95},
    {"Resto: 0,00 euro, 0 lire.", 3.29},
    {"12,50 euro, 24203 lire.", 4.26},
};

TEST(SpeechTiming, EstimatesWithinAFifthOfTheVoice) {
  for (const Timed& t : TIMED) {
    SCOPED_TRACE(t.sentence);
    EXPECT_NEAR(SpeakingSeconds(t.sentence), t.seconds, t.seconds / 5);
  }
}

struct Rhythm {
  const char* what;
  double keyAfter;     // seconds from the sentence to the next key
  bool saysChangeDue;  // the sentence said the change due
  bool owed;
};

const char* const SENTENCE = "5000 lire. Resto: 10,08 euro, 19522 lire.";

const Rhythm RHYTHMS[] = {
    {"keys at a fast typist's pace", 0.4, true, true},
    {"keys 2.5 s apart: the lire figure is still being said", 2.5, true, true},
    {"just after the voice's own end", 6.6, true, true},
    {"long after it: heard whole", 20, true, false},
    {"a sentence without the change due, cut", 0.4, false, false},
};

TEST(SpeechTiming, AChangeDueCutOffIsOwed) {
  for (const Rhythm& r : RHYTHMS) {
    SCOPED_TRACE(r.what);
    ChangeDueHearing hearing;
    NoteKeyPress(hearing, 100);
    NoteSentence(hearing, 100.1, SENTENCE, r.saysChangeDue);
    NoteKeyPress(hearing, 100.1 + r.keyAfter);
    EXPECT_EQ(hearing.owed, r.owed);
  }
}

TEST(SpeechTiming, OwedUntilSaidAgain) {
  ChangeDueHearing hearing;
  NoteSentence(hearing, 10, SENTENCE, true);
  NoteKeyPress(hearing, 10.4);
  // Keys on, their sentences without it: still owed, however long after.
  NoteSentence(hearing, 10.5, "B1, parte contanti, in lire: 38725 lire, 20,00 euro.", false);
  NoteKeyPress(hearing, 40);
  EXPECT_TRUE(hearing.owed);
  // Said again, and heard to its end.
  NoteSentence(hearing, 40.1,
               "B1, parte contanti, in euro: 20,00 euro, 38725 lire. "
               "Resto: 10,08 euro, 19522 lire.",
               true);
  EXPECT_FALSE(hearing.owed);
  NoteKeyPress(hearing, 80);
  EXPECT_FALSE(hearing.owed);
}

}  // namespace
}  // namespace nus
