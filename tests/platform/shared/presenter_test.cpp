// The one road of every frame: when a frame may go out, what a pixel host's
// buffer gets (and which rectangle it is told to flush), and what a capture
// sees of a surface that was, or was not, handed over.
#include "platform/shared/presenter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace nus {
namespace {

long long FakeNow = 0;
long long FakeClock() { return FakeNow; }
long long NoClock() {
  ADD_FAILURE() << "a presenter without pacing read its clock";
  return 0;
}

constexpr long long PERIOD = 16'666'667;  // one refresh at 60 Hz, in nanoseconds

GraphicsSurface Drawn;  // the tests' surface (too large for the stack)

void Fill(uint8_t colour) {
  std::memset(Drawn.pixels, colour, sizeof Drawn.pixels);
  std::memset(Drawn.cells, 0, sizeof Drawn.cells);
}

// One step of a host's life on the pacing clock, and whether a frame is due
// after it.
enum class Act { Wait, HandOver, ShowIfDue, RedrawWhole, Stop };
struct Step {
  double at;  // clock reading, in periods from the start
  Act act;
  bool dueAfter;
};

struct PacingCase {
  const char* name;
  std::vector<Step> steps;
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, OneFrameAPeriodAndOnlyWhatWasHandedOver) {
  FakeNow = 1000 * PERIOD + 123;  // the display starts off the grid of any clock
  const long long start = FakeNow;
  Presenter presenter(FramePacing{0, FakeClock});
  presenter.Start(PERIOD);
  int i = 0;
  for (const Step& step : GetParam().steps) {
    FakeNow = start + static_cast<long long>(step.at * PERIOD);
    switch (step.act) {
      case Act::Wait:
        break;
      case Act::HandOver:
        presenter.HandOver(Drawn);
        break;
      case Act::ShowIfDue:
        if (presenter.Due()) presenter.Shown();
        break;
      case Act::RedrawWhole:
        presenter.RedrawWhole();
        break;
      case Act::Stop:
        presenter.Stop();
        break;
    }
    EXPECT_EQ(presenter.Due(), step.dueAfter) << GetParam().name << ", step " << i;
    ++i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Pacing,
    ::testing::Values(
        PacingCase{"nothing handed over, nothing due",
                   {{0, Act::Wait, false}, {5, Act::ShowIfDue, false}}},
        PacingCase{"the first frame goes out at once, the next one a period later",
                   {{0, Act::HandOver, true},
                    {0, Act::ShowIfDue, false},
                    {0.5, Act::HandOver, false},
                    {0.9, Act::Wait, false},
                    {1.0, Act::Wait, true},
                    {1.2, Act::ShowIfDue, false},
                    {1.9, Act::Wait, false}}},
        PacingCase{"a late frame does not make the next one wait a whole period",
                   {{0, Act::HandOver, true},
                    {0, Act::ShowIfDue, false},
                    {1.8, Act::HandOver, true},
                    {1.8, Act::ShowIfDue, false},
                    {2.0, Act::HandOver, true}}},
        PacingCase{"a display that lost its picture is drawn again with nothing new",
                   {{0, Act::HandOver, true},
                    {0, Act::ShowIfDue, false},
                    {0.5, Act::RedrawWhole, false},
                    {1.0, Act::Wait, true},
                    {1.0, Act::ShowIfDue, false}}},
        PacingCase{"a display given back has nothing due",
                   {{0, Act::HandOver, true},
                    {0.5, Act::Stop, false},
                    {2, Act::RedrawWhole, false}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Presenter, AHostWaitsForInputUntilTheNextFrameIsDue) {
  FakeNow = 7 * PERIOD + 5;
  const long long start = FakeNow;
  Presenter presenter(FramePacing{0, FakeClock});
  presenter.Start(PERIOD);
  presenter.HandOver(Drawn);
  presenter.Shown();
  FakeNow = start + PERIOD / 4;
  EXPECT_EQ(presenter.MillisecondsToNextFrame(), 13);  // 12.5 ms, rounded up
  FakeNow = start + PERIOD - 10;
  EXPECT_EQ(presenter.MillisecondsToNextFrame(), 1);  // never 0: a wait, not a spin
}

TEST(Presenter, WithoutPacingEveryFrameGoesOutAtOnce) {
  Presenter presenter(FramePacing{0, NoClock});
  presenter.Start();
  EXPECT_FALSE(presenter.Due());
  for (int frame = 0; frame < 3; ++frame) {
    presenter.HandOver(Drawn);
    EXPECT_TRUE(presenter.Due());
    presenter.Shown();
    EXPECT_FALSE(presenter.Due());
  }
}

// The device pixel at (x, y) of a buffer, as bytes R, G, B, A.
struct Device {
  int width, height;
  std::vector<uint8_t> bytes;
  Device(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 4, 0x77) {}
  DeviceBuffer Lend() { return {bytes.data(), width, height, width * 4, FitBytes::Rgba}; }
  const uint8_t* At(int x, int y) const { return &bytes[(static_cast<size_t>(y) * width + x) * 4]; }
};

void ExpectColour(const Device& d, int x, int y, const Rgb& c, const char* what) {
  const uint8_t* p = d.At(x, y);
  EXPECT_EQ(p[0], c.r) << what << " at " << x << "," << y;
  EXPECT_EQ(p[1], c.g) << what << " at " << x << "," << y;
  EXPECT_EQ(p[2], c.b) << what << " at " << x << "," << y;
  EXPECT_EQ(p[3], 0xFF) << what << " at " << x << "," << y;
}

TEST(Presenter, ScalesTheWholePictureFirstThenOnlyWhatChanged) {
  Presenter presenter;  // every frame at once: this test is about pixels
  presenter.Start();
  Fill(1);  // blue
  presenter.HandOver(Drawn);
  // 1400 x 960: the picture at twice its size, 60 pixels of bars each side.
  Device device(1400, 960);
  const FitRect first = presenter.ShowInto(device.Lend());
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  EXPECT_EQ(first.width, 1400);
  EXPECT_EQ(first.height, 960);
  EXPECT_EQ(presenter.Fit().x, 60);
  EXPECT_EQ(presenter.Fit().wholeScale, 2);
  ExpectColour(device, 0, 0, Rgb{0, 0, 0}, "the left bar");
  ExpectColour(device, 1399, 959, Rgb{0, 0, 0}, "the right bar");
  ExpectColour(device, 60, 0, STANDARD_PALETTE[1], "the picture's corner");
  ExpectColour(device, 1339, 959, STANDARD_PALETTE[1], "the picture's far corner");

  // One pixel changes: only the few device pixels around its 2 x 2 block
  // are written and flushed.
  Drawn.pixels[100][200] = 14;
  presenter.HandOver(Drawn);
  std::memset(device.bytes.data(), 0x77, device.bytes.size());
  const FitRect second = presenter.ShowInto(device.Lend());
  EXPECT_LE(second.x, 60 + 400);
  EXPECT_LE(second.y, 200);
  EXPECT_GE(second.x + second.width, 60 + 402);
  EXPECT_GE(second.y + second.height, 202);
  EXPECT_LE(second.width, 8);
  EXPECT_LE(second.height, 8);
  ExpectColour(device, 461, 201, STANDARD_PALETTE[14], "the changed pixel's block");
  EXPECT_EQ(device.At(1000, 700)[0], 0x77) << "a pixel far from it is not written";

  // Nothing changes: nothing is written, nothing to flush.
  presenter.HandOver(Drawn);
  EXPECT_EQ(presenter.ShowInto(device.Lend()).width, 0);

  // The buffer changes size: all of it again, by the new fit.
  Device smaller(640, 480);
  presenter.HandOver(Drawn);
  const FitRect resized = presenter.ShowInto(smaller.Lend());
  EXPECT_EQ(resized.width, 640);
  EXPECT_EQ(resized.height, 480);
  ExpectColour(smaller, 200, 100, STANDARD_PALETTE[14], "the changed pixel, once");
  ExpectColour(smaller, 0, 0, STANDARD_PALETTE[1], "the corner, once");

  // What the picture shows is what went out, as three bytes a pixel.
  const uint8_t* rgb = presenter.PictureRgb() + (100 * SCREEN_WIDTH + 200) * 3;
  EXPECT_EQ(rgb[0], STANDARD_PALETTE[14].r);
  EXPECT_EQ(rgb[2], STANDARD_PALETTE[14].b);
}

TEST(Presenter, ACaptureSeesOnlyWhatWasHandedOver) {
  Presenter presenter;
  presenter.Start();
  Fill(4);
  Drawn.cells[0][0] = {'A', 15, 1};
  // Drawn and never handed over: the capture is blank.
  const GraphicsSurface& blank = presenter.Presented();
  EXPECT_EQ(blank.pixels[0][0], 0);
  EXPECT_EQ(blank.cells[0][0].standing, 0);
  presenter.HandOver(Drawn);
  EXPECT_EQ(presenter.Presented().pixels[479][639], 4);
  EXPECT_EQ(presenter.Presented().cells[0][0].character, 'A');
  // Drawn on since, not handed over again: the capture keeps the frame shown.
  Fill(2);
  EXPECT_EQ(presenter.Presented().pixels[0][0], 4);
  EXPECT_EQ(presenter.Presented().cells[0][0].standing, 1);
}

}  // namespace
}  // namespace nus
