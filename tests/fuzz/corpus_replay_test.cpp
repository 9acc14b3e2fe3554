// Every committed seed and every input a fuzz run once broke, replayed through
// the same checks in the ordinary test build, so no finding comes back.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/run_counters.h"
#include "console/text_screen.h"
#include "tests/fuzz/key_stream_check.h"

namespace nus::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsUnder(const char* folder) {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(NUS_SOURCE_DIR) / "tests/fuzz" / folder;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

CheckedRun RunFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return RunCheckedKeyStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

CheckedRun RunBytes(std::initializer_list<uint8_t> bytes) {
  const std::vector<uint8_t> v(bytes);
  return RunCheckedKeyStream(v.data(), v.size());
}

TEST(KeyStreamCorpus, EverySeedAndRegressionHoldsTheInvariants) {
  for (const char* folder : {"corpus", "regressions"}) {
    const auto files = InputsUnder(folder);
    if (std::string(folder) == "corpus") {
      EXPECT_FALSE(files.empty());
    }
    for (const auto& file : files) {
      const CheckedRun run = RunFile(file);
      EXPECT_EQ(run.failure, "") << file;
      EXPECT_EQ(run.status, 0) << file;
    }
  }
}

TEST(KeyStreamDecoding, PrefixBytesMakeScanKeysAndShortWaits) {
  const uint8_t bytes[] = {'1', 0, 'H', 0xFF, 0x23, 0, 0xFF, 0xFF};
  const auto events = KeyStreamEvents(bytes, sizeof bytes);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].key, CharKey('1'));
  EXPECT_EQ(events[1].key, ScanKey('H'));
  EXPECT_EQ(events[2].kind, ScriptEvent::Kind::Wait);
  EXPECT_EQ(events[2].count, 0x23u & WAIT_MASK);
  EXPECT_EQ(events[3].key, ScanKey(0xFF));  // 0 takes the next byte, whatever it is
  EXPECT_EQ(events[4].key, CharKey(0xFF));  // a prefix with nothing after it is a key
}

// The checks must be able to fail: a key stream whose effect the checker
// judges is counted, and the run really reaches the work screen.
TEST(KeyStreamChecks, EveryWorkScreenKeyIsJudged) {
  const CheckedRun run = RunBytes({'x', '1', '2', '5', '0', 0, 'P', 'I', 'R', 'c', 8});
  EXPECT_EQ(run.failure, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keysChecked, 10u);  // 0, 'P' is one key
}

// Longer than any fuzz input: a held 0 key in a row at zero runs the string
// thousands of digits past its amount's window, in a EURO and a LIRE field,
// and then C, Backspace and a digit still work there.
TEST(KeyStreamChecks, HeldZeroKeyRunsFarPastTheWindow) {
  std::vector<uint8_t> bytes{'x'};
  for (int column = 0; column < 2; ++column) {
    bytes.insert(bytes.end(), 5000, '0');
    for (uint8_t k : {uint8_t{8}, uint8_t{'7'}, uint8_t{'C'}, uint8_t{'5'}}) bytes.push_back(k);
    bytes.insert(bytes.end(), {0, 'M'});
  }
  const CheckedRun run = RunCheckedKeyStream(bytes.data(), bytes.size());
  EXPECT_EQ(run.failure, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keysChecked, bytes.size() - 2);  // two arrows of two bytes
}

// What a run leaves behind that a start at the work screen must leave too.
struct RunEnd {
  CheckedRun run;
  uint64_t frames, passes, beeps;
  std::vector<uint8_t> pixels;
};

RunEnd RunToTheEnd(const std::vector<uint8_t>& bytes) {
  RunEnd end;
  end.run = RunCheckedKeyStream(bytes.data(), bytes.size());
  end.frames = Counters.frames;
  end.passes = Counters.passes;
  end.beeps = Counters.beeps;
  const auto* p = &Surface.pixels[0][0];
  end.pixels.assign(p, p + sizeof Surface.pixels);
  return end;
}

// An even first byte starts at the work screen without drawing the
// presentation; the run must end exactly as when an odd first byte, as the
// first key, ends the presentation at its first frame.
TEST(KeyStreamChecks, StartingAtTheWorkScreenIsTheSameAsEndingThePresentationAtOnce) {
  std::vector<std::vector<uint8_t>> tails;
  for (const auto& file : InputsUnder("corpus")) {
    std::ifstream in(file, std::ios::binary);
    tails.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  tails.push_back({'1', '2', 'R', 0, 'P', '3', 0xFF, 9, 'I', 'I', 'c', '4', 0xFF});
  for (auto& tail : tails) {
    tail.insert(tail.begin(), 'a');
    const RunEnd presented = RunToTheEnd(tail);
    tail[0] = 'b';
    const RunEnd skipped = RunToTheEnd(tail);
    ASSERT_FALSE(RunsThePresentation(tail.data(), tail.size()));
    EXPECT_EQ(skipped.run.failure, presented.run.failure);
    EXPECT_EQ(skipped.run.status, presented.run.status);
    EXPECT_EQ(skipped.run.keysChecked, presented.run.keysChecked);
    EXPECT_EQ(skipped.frames, presented.frames);
    EXPECT_EQ(skipped.passes, presented.passes);
    EXPECT_EQ(skipped.beeps, presented.beeps);
    EXPECT_TRUE(skipped.pixels == presented.pixels) << EscapedText(
        std::string_view(reinterpret_cast<const char*>(tail.data()), tail.size()), 40);
  }
}

}  // namespace
}  // namespace nus::fuzz
