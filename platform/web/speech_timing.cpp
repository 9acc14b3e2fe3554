// The estimate is fitted to espeak-ng -v it at its default rate over the
// sentences the page says (figures from 1 to 9 digits, with and without the
// change due): 0.07 s a letter, 0.42 s a digit, 0.2 s a pause.
#include "platform/web/speech_timing.h"

namespace nus {

double SpeakingSeconds(std::string_view sentence) {
  double seconds = 0;
  for (const char ch : sentence) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= '0' && c <= '9') {
      seconds += 0.42;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0) {
      seconds += 0.07;  // a letter, or the first byte of an accented one
    } else if (c == ',' || c == '.' || c == ':' || c == ';') {
      seconds += 0.2;
    }
  }
  return seconds;
}

void NoteKeyPress(ChangeDueHearing& hearing, double now) {
  if (now < hearing.saidBy) hearing.owed = true;
  hearing.saidBy = 0;
}

void NoteSentence(ChangeDueHearing& hearing, double now, std::string_view sentence,
                  bool saysChangeDue) {
  if (!saysChangeDue) return;
  hearing.owed = false;
  hearing.saidBy = now + KEY_ECHO_SECONDS + SPEAKING_SLACK * SpeakingSeconds(sentence);
}

}  // namespace nus
