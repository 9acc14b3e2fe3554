// The host of last resort: no display can be opened, so entering the display
// fails and the program ends with its fatal report on standard output, after
// one line on standard error that says what was missing. Keys for the
// report's wait come from standard input: a byte of a redirected file, or
// one key of the terminal, taken without Enter; when standard output is not
// that terminal, the report is shown on it as well.
#pragma once
#include <string>
#include <string_view>

#include "console/host.h"
#include "platform/shared/host_options.h"

namespace nus {

class StdioHost final : public Host {
 public:
  // reason: why no display could be had, written on standard error as
  // "nusteligon: " + reason when the display is asked for; empty for none.
  explicit StdioHost(const HostOptions& options = {}, std::string_view reason = {});
  ~StdioHost() override;
  StdioHost(const StdioHost&) = delete;
  StdioHost& operator=(const StdioHost&) = delete;

  bool EnterDisplay() override;
  void Present(const GraphicsSurface&) override {}
  KeyRead ReadKey(KeyCode& key) override;
  TimeOfDay Now() override;
  void Bell() override;
  bool KeysRedirected() override { return redirected_; }
  void WriteReport(std::string_view text) override;
  // Gives the terminal its line mode back when a key was waited for.
  void RestoreDisplay() override;

 private:
  const bool redirected_;
  const bool mute_;
  const std::string reason_;
  bool promptShown_ = true;  // false: the report could not reach the keyboard's terminal
};

}  // namespace nus
