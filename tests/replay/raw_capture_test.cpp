// The raw screen capture: the golden replays hash it, so it must hold the
// screen's pixels in the palette's colours, three bytes each, row by row,
// and nothing else.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "console/text_screen.h"
#include "support/run_script.h"

namespace nus {
namespace {

namespace fs = std::filesystem;

TEST(RawCapture, HoldsTheScreensPixelsInThePalettesColours) {
  const fs::path file =
      fs::temp_directory_path() / ("nus-raw-capture-" + std::to_string(getpid()) + ".rgb");
  const test::ScriptRun run = test::RunScript("{wait 3}x1250{DOWN}2000{raw " + file.string() + "}");
  ASSERT_EQ(run.status, 0) << run.report;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(file);
  ASSERT_EQ(bytes.size(), size_t{SCREEN_WIDTH} * SCREEN_HEIGHT * 3);
  std::set<int> colours;
  size_t at = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x, at += 3) {
      const Rgb& want = STANDARD_PALETTE[Surface.pixels[y][x] & 15];
      colours.insert(Surface.pixels[y][x] & 15);
      const auto r = static_cast<uint8_t>(bytes[at]), g = static_cast<uint8_t>(bytes[at + 1]),
                 b = static_cast<uint8_t>(bytes[at + 2]);
      if (r != want.r || g != want.g || b != want.b) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{r} << "," << int{g} << ","
                      << int{b};
        return;
      }
    }
  }
  // The work screen shows its banner, labels and amounts: a real picture.
  EXPECT_GE(colours.size(), 4u);
}

}  // namespace
}  // namespace nus
