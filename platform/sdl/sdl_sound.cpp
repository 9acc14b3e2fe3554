#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/sdl/quiet_error.h"
#include "platform/shared/pc/bell_tone.h"

namespace nus {

static_assert(BELL_SAMPLES == static_cast<int>(BELL_RATE * BELL_SECONDS));

void FillBellTone(int16_t (&samples)[BELL_SAMPLES]) {
  const double half = BELL_RATE / BELL_HZ / 2;
  for (int i = 0; i < BELL_SAMPLES; ++i) {
    const int edge = std::min(i, BELL_SAMPLES - 1 - i);
    const double ramp = edge < BELL_RAMP ? static_cast<double>(edge) / BELL_RAMP : 1.0;
    const int sign = static_cast<long>(std::floor(i / half)) % 2 ? -1 : 1;
    samples[i] = static_cast<int16_t>(sign * BELL_LEVEL * ramp);
  }
}

namespace {

// The sound libraries SDL tries in turn write their complaints to standard
// error when the machine has no sound card; they go nowhere while the device
// is looked for, but for no longer than this: the program's own messages
// must not be lost behind a search that hangs.
constexpr Uint64 QUIET_MS = 3000;
// A program that ends while the search is still under way waits this long
// for it: with no sound card the search fails in a few milliseconds and then
// complains, and standard error given back before that would show those
// lines after all (keys from a pipe end the program right after its first
// frame). A search that hangs is left to end with the process.
constexpr Uint64 STOP_WAIT_MS = 500;

enum class Search { NotStarted, Running, Done };

std::atomic<Search> State{Search::NotStarted};
std::atomic<SDL_AudioDeviceID> Device{0};
int16_t Tone[BELL_SAMPLES];

// SDL's own thread and lock, so that the search runs the same on every
// system SDL runs on.
SDL_mutex* QuietLock = nullptr;
int SavedError = -1;  // standard error while it goes nowhere, else -1
Uint64 QuietSince = 0;

void Quieten() {
  SDL_LockMutex(QuietLock);
  SavedError = SendErrorNowhere();
  QuietSince = SDL_GetTicks64();
  SDL_UnlockMutex(QuietLock);
}

// Standard error back, by whichever side comes first: the search when it
// ends, or the window's thread when the search has gone on too long.
void SpeakAgain(bool onlyWhenLate) {
  SDL_LockMutex(QuietLock);
  if (SavedError >= 0 && (!onlyWhenLate || SDL_GetTicks64() - QuietSince >= QUIET_MS)) {
    BringErrorBack(SavedError);
    SavedError = -1;
  }
  SDL_UnlockMutex(QuietLock);
}

int LookForDevice(void*) {
  SDL_AudioDeviceID device = 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = BELL_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device) SDL_PauseAudioDevice(device, 0);
  }
  SpeakAgain(false);
  Device.store(device);
  State.store(Search::Done);
  return 0;
}

}  // namespace

void StartSound() {
  if (State.load() != Search::NotStarted) {
    SpeakAgain(true);
    return;
  }
  FillBellTone(Tone);
  if (!QuietLock && !(QuietLock = SDL_CreateMutex())) {
    State.store(Search::Done);  // no device, for good: every beep silent
    return;
  }
  State.store(Search::Running);
  Quieten();
  // Never joined while it runs: a search that hangs ends with the process.
  SDL_Thread* search = SDL_CreateThread(LookForDevice, "nus-sound", nullptr);
  if (search)
    SDL_DetachThread(search);
  else
    LookForDevice(nullptr);
}

void RingBell() {
  const SDL_AudioDeviceID device = State.load() == Search::Done ? Device.load() : 0;
  if (!device) return;
  // Queued, so the call does not wait; a beep already waiting is enough.
  if (SDL_GetQueuedAudioSize(device) >= sizeof Tone) return;
  SDL_QueueAudio(device, Tone, sizeof Tone);
}

bool StopSound() {
  if (State.load() == Search::Running) {
    const Uint64 since = SDL_GetTicks64();
    while (State.load() == Search::Running && SDL_GetTicks64() - since < STOP_WAIT_MS) SDL_Delay(2);
  }
  switch (State.load()) {
    case Search::NotStarted:
      return true;
    case Search::Running:
      SpeakAgain(false);
      return false;
    case Search::Done:
      break;
  }
  if (const SDL_AudioDeviceID device = Device.exchange(0)) SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  State.store(Search::NotStarted);
  return true;
}

}  // namespace nus
