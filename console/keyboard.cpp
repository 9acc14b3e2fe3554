/*
 * Serves key polls, clock reads, random numbers and the bell, with the host supplying keys, time
 * and sound. AttachHost must run before PollKey, ClockSeconds or Beep, which reach the host
 * through CurrentHost. Polls and clock reads first pass a changed surface to it. The random
 * generator touches only its own state.
 */
#include "console/keyboard.h"

#include <cmath>

#include "console/failure.h"
#include "console/host.h"

namespace nus {

RunCounters gRunCounters;

namespace {

constexpr uint32_t RANDOM_START = 327680;
constexpr uint32_t RANDOM_MULTIPLIER = 16598013;
constexpr uint32_t RANDOM_INCREMENT = 12820163;
constexpr uint32_t RANDOM_MODULUS_MASK = 0xFFFFFF;  // mod 2^24

uint32_t gRandomState = RANDOM_START;

Host* gHost = nullptr;

// Everything drawn is handed to the host before it is asked for a key or the
// time, so the screen is on view whenever the program waits on either.
void HandOverSurface(Host& host) {
  if (gSurface.dirty) {
    // Cleared before Present, so a mark set while presenting survives for the next call.
    gSurface.dirty = false;
    host.Present(gSurface);
  }
}

}  // namespace

void AttachHost(Host* host) { gHost = host; }
Host& CurrentHost() { return *gHost; }

bool KeyQueue::Push(const KeyCode& key) {
  if (count == CAPACITY) return false;
  // The free slot wraps past the array's end: head 13 with 4 keys waiting stores into slot 2.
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

int64_t TicksAtSeconds(double secondsSinceMidnight) {
  // Written as a negated test so that NaN gives 0 too, like zero and negative times.
  if (!(secondsSinceMidnight > 0)) return 0;
  auto ticks = static_cast<int64_t>(std::floor(secondsSinceMidnight * PIT_HZ / TICK_DIVISOR));
  return ticks % TICKS_PER_DAY;
}

TimeOfDay TimeOfDayAtTick(int64_t ticks) {
  ticks %= TICKS_PER_DAY;
  // The remainder keeps the sign, so tick -1 becomes the day's last tick.
  if (ticks < 0) ticks += TICKS_PER_DAY;
  // Hundredths since midnight at the start of this tick.
  int64_t hundredths = ticks * TICK_DIVISOR * 100 / PIT_HZ;
  TimeOfDay t;
  t.hundredths = static_cast<int>(hundredths % 100);
  int64_t seconds = hundredths / 100;
  t.seconds = static_cast<int>(seconds % 60);
  t.minutes = static_cast<int>(seconds / 60 % 60);
  t.hours = static_cast<int>(seconds / 3600);
  return t;
}

KeyCode PollKey() {
  Host& host = CurrentHost();
  HandOverSurface(host);
  KeyCode key;
  switch (host.ReadKey(key)) {
    case KeyRead::Key:
      return key;
    case KeyRead::EndOfInput:
      EndProcess(0);
    case KeyRead::None:
      break;
  }
  return KeyCode{};
}

float ClockSeconds() {
  Host& host = CurrentHost();
  HandOverSurface(host);
  TimeOfDay t = host.Now();
  long double total =
      static_cast<long double>(((t.hours * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths);
  return static_cast<float>(total / 100.0L);
}

float NextRandom() {
  // Unsigned wrap at 2^32 leaves the low 24 bits right; the first call turns 327680 into 11837123,
  // returned as about 0.7055.
  gRandomState = (gRandomState * RANDOM_MULTIPLIER + RANDOM_INCREMENT) & RANDOM_MODULUS_MASK;
  return static_cast<float>(gRandomState) / 16777216.0f;
}

void ResetRandom() { gRandomState = RANDOM_START; }
uint32_t RandomState() { return gRandomState; }

void Beep() {
  ++gRunCounters.beeps;
  CurrentHost().Bell();
}

}  // namespace nus
