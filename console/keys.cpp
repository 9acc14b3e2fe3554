/*
 * A fixed ring holds typed keys, while polling asks the host directly.
 */
#include "console/keys.h"

#include "console/failure.h"
#include "console/host.h"

namespace nus {

bool KeyQueue::Push(const KeyCode& key) {
  if (count == CAPACITY) {
    ++lost;
    return false;
  }
  // Wraps past the end: head 13 with count 4 stores in slot 2.
  keys[(head + count) % CAPACITY] = key;
  ++count;
  return true;
}

bool KeyQueue::Pop(KeyCode& key) {
  if (count == 0) return false;
  key = keys[head];
  head = (head + 1) % CAPACITY;
  --count;
  return true;
}

KeyCode PollKey() {
  Host& host = CurrentHost();
  HandOverSurface(host);
  KeyCode key;
  switch (host.ReadKey(key)) {
    case KeyRead::Key:
      return key;
    case KeyRead::EndOfInput:
      // Throws ProgramExit, so control never falls through to None.
      RestoreAndExit(0);
    case KeyRead::None:
      break;
  }
  return KeyCode{};
}

}  // namespace nus
