// Whether the change due, said at the end of a sentence, was likely cut off
// before its end. A screen reader stops speaking at every key press (Orca
// stops all speech and drops its queued live-region messages), whatever the
// page's politeness setting, and the page cannot hear what was said; so it
// estimates how long each sentence takes and notes the keys that come
// before that. The web host then asks for the change due again. Plain
// arithmetic on the host's clock readings, kept free of any browser header
// so the native tests can check it.
#pragma once
#include <string_view>

namespace nus {

// About how long an Italian voice at a usual rate (espeak-ng's own) takes to
// say `sentence`, in seconds. A figure is said in words ("19522" is
// "diciannovemilacinquecentoventidue"), so a digit counts for far more than
// a letter; a mark of punctuation is a pause. Within about a fifth either
// way of espeak-ng's time for the sentences the page says.
double SpeakingSeconds(std::string_view sentence);

// The last sentence that said the change due, and whether a key cut it off.
struct ChangeDueHearing {
  // When that sentence will have been said to its end, at the latest.
  double saidBy = 0;
  // A key came before then: the change due is to be said again.
  bool owed = false;
};

// Taken as a slower voice than espeak-ng's, and the key's own echo said
// first: a change due said again needlessly costs a few words at the end
// of a sentence (and is itself cut by the next key), one cut off is lost.
inline constexpr double SPEAKING_SLACK = 1.5;
inline constexpr double KEY_ECHO_SECONDS = 1.0;

// A key pressed at `now` (any key the page sees, taken by the program or
// not): it cuts off what is being said.
void NoteKeyPress(ChangeDueHearing& hearing, double now);

// A sentence handed to the screen reader at `now`; `saysChangeDue` when it
// said the change due.
void NoteSentence(ChangeDueHearing& hearing, double now, std::string_view sentence,
                  bool saysChangeDue);

}  // namespace nus
