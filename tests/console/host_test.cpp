// The attached host: RunProgram lets go of it on every way out, and a console
// call made with no host attached says so instead of crashing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/program.h"
#include "console/beep.h"
#include "console/host.h"
#include "support/forwarding_host.h"
#include "support/run_script.h"

namespace nus {
namespace {

constexpr char NO_HOST[] = "console call with no host attached";

// Stands for a host whose own code fails with something other than the
// program's end: the exception unwinds through RunProgram to its caller.
class FailingHost : public test::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  KeyRead ReadKey(KeyCode&) override { throw std::runtime_error("host failed"); }
};

TEST(HostDeathTest, RunProgramDetachesItsHostOnEveryWayOut) {
  struct Ending {
    const char* name;
    const char* script;
  } const endings[] = {
      {"ESC", "x{ESC}"},
      {"end of redirected input", "x12"},
      {"R then ESC", "x1r{ESC}"},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    test::RunScript(e.script);
    EXPECT_DEATH(Beep(), NO_HOST);
  }
  {
    SCOPED_TRACE("an exception from the host");
    FailingHost host(test::ParsedScript("x"));
    EXPECT_THROW(RunProgram(host), std::runtime_error);
    EXPECT_DEATH(Beep(), NO_HOST);
  }
}

TEST(HostAttachment, PutsBackTheHostAttachedBefore) {
  HeadlessHost outer({}), inner({});
  const HostAttachment outerScope(outer);
  {
    const HostAttachment innerScope(inner);
    EXPECT_EQ(&CurrentHost(), &inner);
  }
  EXPECT_EQ(&CurrentHost(), &outer);
}

}  // namespace
}  // namespace nus
