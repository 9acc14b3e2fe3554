// The host of last resort: no display can be opened, so entering the display
// fails and the program ends with its fatal report on standard output. Keys
// for the report's wait come from standard input.
#pragma once
#include "console/host.h"

namespace nus {

class StdioHost final : public Host {
 public:
  bool EnterDisplay() override { return false; }
  void Present(const GraphicsSurface&) override {}
  KeyRead ReadKey(KeyCode& key) override;
  TimeOfDay Now() override;
  void Bell() override;
  bool KeysRedirected() override;
  void WriteReport(std::string_view text) override;
  void RestoreDisplay() override {}
};

}  // namespace nus
