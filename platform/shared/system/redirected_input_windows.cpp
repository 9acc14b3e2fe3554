// Windows: keys from a redirected standard input are read by a thread of
// their own into a small buffer, which the program's thread waits on with a
// time limit. Windows has no poll for pipes, and asking a pipe how much it
// holds (PeekNamedPipe) is not dependable everywhere the program runs (under
// wine it never sees the bytes written after the wait began), so only a read
// that blocks is trusted.
#include <windows.h>

#include "platform/shared/system/redirected_input.h"

namespace nus {

namespace {

// The reader's buffer: bytes read from standard input and not yet taken,
// and whether its end (or a read error) has been reached.
struct InputBuffer {
  CRITICAL_SECTION lock;
  CONDITION_VARIABLE filled;  // bytes came, or the end
  CONDITION_VARIABLE drained;  // room came
  unsigned char bytes[4096];
  size_t first = 0;
  size_t count = 0;
  bool ended = false;
};
InputBuffer Input;
INIT_ONCE ReaderStarted = INIT_ONCE_STATIC_INIT;

DWORD WINAPI ReadInput(void*) {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  unsigned char chunk[sizeof Input.bytes];
  for (;;) {
    EnterCriticalSection(&Input.lock);
    while (Input.count == sizeof Input.bytes) SleepConditionVariableCS(&Input.drained, &Input.lock, INFINITE);
    const DWORD room = static_cast<DWORD>(sizeof Input.bytes - Input.count);
    LeaveCriticalSection(&Input.lock);
    DWORD got = 0;
    const BOOL ok = ReadFile(in, chunk, room, &got, nullptr);
    EnterCriticalSection(&Input.lock);
    for (DWORD i = 0; i < got; ++i)
      Input.bytes[(Input.first + Input.count + i) % sizeof Input.bytes] = chunk[i];
    Input.count += got;
    // A pipe whose writer has closed it fails with ERROR_BROKEN_PIPE; a file
    // at its end reads nothing.
    if (!ok || got == 0) Input.ended = true;
    const bool ended = Input.ended;
    LeaveCriticalSection(&Input.lock);
    WakeAllConditionVariable(&Input.filled);
    if (ended) return 0;
  }
}

BOOL CALLBACK StartReader(INIT_ONCE*, void*, void**) {
  InitializeCriticalSection(&Input.lock);
  InitializeConditionVariable(&Input.filled);
  InitializeConditionVariable(&Input.drained);
  const HANDLE thread = CreateThread(nullptr, 0, ReadInput, nullptr, 0, nullptr);
  if (thread)
    CloseHandle(thread);
  else
    Input.ended = true;
  return TRUE;
}

void EnsureReader() { InitOnceExecuteOnce(&ReaderStarted, StartReader, nullptr, nullptr); }

}  // namespace

bool StdinIsRedirected() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (in == nullptr || in == INVALID_HANDLE_VALUE) return false;
  // The NUL device and a console are character devices.
  const DWORD type = GetFileType(in);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

KeyRead ReadRedirectedKey(KeyCode& key) {
  EnsureReader();
  EnterCriticalSection(&Input.lock);
  while (Input.count == 0 && !Input.ended) SleepConditionVariableCS(&Input.filled, &Input.lock, INFINITE);
  if (Input.count == 0) {
    LeaveCriticalSection(&Input.lock);
    return KeyRead::EndOfInput;
  }
  key = CharKey(Input.bytes[Input.first]);
  Input.first = (Input.first + 1) % sizeof Input.bytes;
  --Input.count;
  LeaveCriticalSection(&Input.lock);
  WakeConditionVariable(&Input.drained);
  return KeyRead::Key;
}

bool WaitForRedirectedInput(int milliseconds) {
  EnsureReader();
  EnterCriticalSection(&Input.lock);
  if (Input.count == 0 && !Input.ended)
    SleepConditionVariableCS(&Input.filled, &Input.lock, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
  const bool ready = Input.count > 0 || Input.ended;
  LeaveCriticalSection(&Input.lock);
  return ready;
}

TimeOfDay RealTimeOfDay() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  const double seconds = local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond +
                         local.wMilliseconds / 1000.0;
  return TimeOfDayAtTick(TicksAtSeconds(seconds));
}

}  // namespace nus
