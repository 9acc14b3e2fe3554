// For tests that watch the program between keys: a host that hands
// everything to a scripted headless host, so a subclass need only override
// the calls it looks at (usually ReadKey, which runs between two keys).
#pragma once
#include <utility>
#include <vector>

#include "replay/headless_host.h"

namespace nus::test {

class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(std::vector<ScriptEvent> events) : inner_(std::move(events)) {}

  bool EnterDisplay() override { return inner_.EnterDisplay(); }
  void Present(const GraphicsSurface& surface) override { inner_.Present(surface); }
  KeyRead ReadKey(KeyCode& key) override { return inner_.ReadKey(key); }
  TimeOfDay Now() override { return inner_.Now(); }
  void Bell() override { inner_.Bell(); }
  bool KeysRedirected() override { return inner_.KeysRedirected(); }
  void WriteReport(std::string_view text) override { inner_.WriteReport(text); }
  void RestoreDisplay() override { inner_.RestoreDisplay(); }

 protected:
  HeadlessHost inner_;
};

}  // namespace nus::test
