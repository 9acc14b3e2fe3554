// Windows: nusteligon.exe is a program of the GUI subsystem, so a double
// click opens no console window beside its own. It has then no standard
// output at all; started from cmd or PowerShell it takes that console (its
// parent's) for its help, its messages and its report, in UTF-8 so that its
// Italian reads right. Started where no console is to be had, its fatal
// report comes in a message box.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "frontend/system_console.h"
#include "platform/shared/system/redirected_input.h"
#include "platform/shared/stdio_host.h"

namespace nus {

namespace {

bool OutputSeen = true;
UINT FormerOutputPage = 0;

bool Usable(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// The console is the shell's too: its code page goes back as it was.
void PutBackOutputPage() {
  if (FormerOutputPage != 0) SetConsoleOutputCP(FormerOutputPage);
}

// Ctrl+C and Ctrl+Break typed in the console are the shell's: cmd and
// PowerShell do not wait for a program of the GUI subsystem, so the program
// shares the console without being what runs in it, and its window is the
// way to end it. The console closing, a logoff and a shutdown still end it.
BOOL WINAPI LeaveConsoleKeysToTheShell(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

std::wstring Wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// The fatal report for a program nobody sees the output of: the reason and
// the report in a message box, whose button is the key the report waits for.
class ReportBoxHost final : public Host {
 public:
  explicit ReportBoxHost(const std::string& reason) : reason_(reason) {}
  bool EnterDisplay() override { return false; }
  void Present(const GraphicsSurface&) override {}
  KeyRead ReadKey(KeyCode& key) override {
    // Nothing was typed ahead; the next read is the answer to the report.
    if (!drained_) {
      drained_ = true;
      return KeyRead::None;
    }
    Show();
    key = CharKey(13);
    return KeyRead::Key;
  }
  TimeOfDay Now() override { return RealTimeOfDay(); }
  void Bell() override {}
  bool KeysRedirected() override { return false; }
  void WriteReport(std::string_view text) override { report_ += text; }
  void RestoreDisplay() override { Show(); }

 private:
  void Show() {
    if (shown_) return;
    shown_ = true;
    std::string text = reason_.empty() ? std::string() : "nusteligon: " + reason_ + "\n";
    // The report's leading and trailing line breaks are the console's layout.
    const size_t start = report_.find_first_not_of('\n');
    if (start != std::string::npos) text += report_.substr(start, report_.find_last_not_of('\n') - start + 1);
    if (text.empty()) return;
    MessageBoxW(nullptr, Wide(text).c_str(), L"NUSTELIGON", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  }

  const std::string reason_;
  std::string report_;
  bool drained_ = false;
  bool shown_ = false;
};

}  // namespace

void UseTheSystemConsole() {
  const bool outputUsable = Usable(STD_OUTPUT_HANDLE);
  const bool errorUsable = Usable(STD_ERROR_HANDLE);
  // Streams the parent gave (a console, or a file or pipe it redirected to)
  // stay where they are; the rest go to the parent's console, if it has one.
  if (!outputUsable || !errorUsable) {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
      if (!outputUsable) std::freopen("CONOUT$", "w", stdout);
      if (!errorUsable) std::freopen("CONOUT$", "w", stderr);
    } else if (!outputUsable && !errorUsable) {
      OutputSeen = false;
      return;
    }
  }
  // Bytes written to a console are read in its output code page. They go
  // to it as they are: in text mode some C libraries (wine's among them)
  // convert them from the locale's code page first, which would garble the
  // UTF-8; a console needs no CR before LF. And they go in whole lines, from
  // a buffer: unbuffered, a character's two bytes would reach the console
  // in two writes, each half of it shown as a character of its own.
  bool console = false;
  for (FILE* stream : {stdout, stderr}) {
    DWORD mode = 0;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (!GetConsoleMode(handle, &mode)) continue;
    console = true;
    std::fflush(stream);
    _setmode(_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IOFBF, 1 << 14);
  }
  if (!console) return;
  const UINT page = GetConsoleOutputCP();
  if (page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
    FormerOutputPage = page;
    std::atexit(PutBackOutputPage);
  }
  SetConsoleCtrlHandler(LeaveConsoleKeysToTheShell, TRUE);
}

// On Windows the keys never come from standard input and the display is no
// descriptor of the C library's: nothing can take a closed stream's place.
void OpenClosedStandardStreams() {}

std::unique_ptr<Host> MakeReportHost(const HostOptions& options, const std::string& reason) {
  if (!OutputSeen) return std::make_unique<ReportBoxHost>(reason);
  return std::make_unique<StdioHost>(options, reason);
}

}  // namespace nus
