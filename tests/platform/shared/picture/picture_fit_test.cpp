// The one scaling rule of the window and the browser: where the picture
// stands for every common screen, and that its pixels are the exact blocks
// or the area coverage they should be.
#include "platform/shared/picture/picture_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "console/font.h"
#include "console/text_screen.h"
#include "replay/headless_host.h"
#include "support/run_script.h"
#include "tests/support/area_coverage.h"

namespace nus {
namespace {

constexpr int W = 640;
constexpr int H = 480;

using Picture = std::vector<unsigned char>;  // 640 x 480 x 3, rows from the top

std::string Describe(const PictureFit& f) {
  const char* names[] = {"Exact", "Area"};
  return std::to_string(f.width) + "x" + std::to_string(f.height) + " at " + std::to_string(f.x) +
         "," + std::to_string(f.y) + " whole " + std::to_string(f.wholeScale) + " " +
         names[static_cast<int>(f.filter)];
}

constexpr FitFilter E = FitFilter::Exact;
constexpr FitFilter A = FitFilter::Area;

// Areas as the browser and the desktop report them, in CSS (logical) pixels,
// at a density in quarters (5 = 1.25 device pixels per CSS pixel); the device
// area is their product, rounded down.
TEST(PictureFit, CommonScreensAtCommonDensities) {
  // clang-format off
  const struct { int w, h, quarters; PictureFit want; } cases[] = {
      {320, 240, 4, {0, 0, 320, 240, 0, A}},       {320, 240, 5, {0, 0, 400, 300, 0, A}},
      {320, 240, 6, {0, 0, 480, 360, 0, A}},       {320, 240, 8, {0, 0, 640, 480, 1, E}},
      {320, 240, 12, {0, 0, 960, 720, 1, A}},
      {360, 640, 4, {0, 185, 360, 270, 0, A}},     {360, 640, 5, {1, 232, 448, 336, 0, A}},
      {360, 640, 6, {0, 277, 540, 405, 0, A}},     {360, 640, 8, {0, 370, 720, 540, 1, A}},
      {360, 640, 12, {0, 555, 1080, 810, 1, A}},
      {600, 450, 4, {0, 0, 600, 450, 0, A}},       {600, 450, 5, {1, 0, 748, 561, 1, A}},
      {600, 450, 6, {0, 0, 900, 675, 1, A}},       {600, 450, 8, {0, 0, 1200, 900, 1, A}},
      {600, 450, 12, {0, 0, 1800, 1350, 2, A}},
      {640, 400, 4, {54, 0, 532, 399, 0, A}},      {640, 400, 5, {68, 1, 664, 498, 1, A}},
      {640, 400, 6, {80, 0, 800, 600, 1, A}},      {640, 400, 8, {108, 1, 1064, 798, 1, A}},
      {640, 400, 12, {160, 0, 1600, 1200, 2, A}},
      {640, 480, 4, {0, 0, 640, 480, 1, E}},       {640, 480, 5, {0, 0, 800, 600, 1, A}},
      {640, 480, 6, {0, 0, 960, 720, 1, A}},       {640, 480, 8, {0, 0, 1280, 960, 2, E}},
      {640, 480, 12, {0, 0, 1920, 1440, 3, E}},
      {800, 600, 4, {0, 0, 800, 600, 1, A}},       {800, 600, 5, {0, 0, 1000, 750, 1, A}},
      {800, 600, 6, {0, 0, 1200, 900, 1, A}},      {800, 600, 8, {0, 0, 1600, 1200, 2, A}},
      {800, 600, 12, {0, 0, 2400, 1800, 3, A}},
      {844, 390, 4, {162, 0, 520, 390, 0, A}},     {844, 390, 5, {203, 0, 648, 486, 1, A}},
      {844, 390, 6, {243, 0, 780, 585, 1, A}},     {844, 390, 8, {324, 0, 1040, 780, 1, A}},
      {844, 390, 12, {486, 0, 1560, 1170, 2, A}},
      {1024, 768, 4, {0, 0, 1024, 768, 1, A}},     {1024, 768, 5, {0, 0, 1280, 960, 2, E}},
      {1024, 768, 6, {0, 0, 1536, 1152, 2, A}},    {1024, 768, 8, {0, 0, 2048, 1536, 3, A}},
      {1024, 768, 12, {0, 0, 3072, 2304, 4, A}},
      {1280, 720, 4, {160, 0, 960, 720, 1, A}},    {1280, 720, 5, {200, 0, 1200, 900, 1, A}},
      {1280, 720, 6, {240, 0, 1440, 1080, 2, A}},  {1280, 720, 8, {320, 0, 1920, 1440, 3, E}},
      {1280, 720, 12, {480, 0, 2880, 2160, 4, A}},
      {1280, 960, 4, {0, 0, 1280, 960, 2, E}},     {1280, 960, 5, {0, 0, 1600, 1200, 2, A}},
      {1280, 960, 6, {0, 0, 1920, 1440, 3, E}},    {1280, 960, 8, {0, 0, 2560, 1920, 4, E}},
      {1280, 960, 12, {0, 0, 3840, 2880, 6, E}},
      {1366, 768, 4, {171, 0, 1024, 768, 1, A}},   {1366, 768, 5, {213, 0, 1280, 960, 2, E}},
      {1366, 768, 6, {256, 0, 1536, 1152, 2, A}},  {1366, 768, 8, {342, 0, 2048, 1536, 3, A}},
      {1366, 768, 12, {513, 0, 3072, 2304, 4, A}},
      {1536, 758, 4, {264, 1, 1008, 756, 1, A}},   {1536, 758, 5, {330, 1, 1260, 945, 1, A}},
      {1536, 758, 6, {394, 0, 1516, 1137, 2, A}},  {1536, 758, 8, {526, 0, 2020, 1515, 3, A}},
      {1536, 758, 12, {788, 0, 3032, 2274, 4, A}},
      {1600, 900, 4, {200, 0, 1200, 900, 1, A}},   {1600, 900, 5, {250, 0, 1500, 1125, 2, A}},
      {1600, 900, 6, {300, 0, 1800, 1350, 2, A}},  {1600, 900, 8, {400, 0, 2400, 1800, 3, A}},
      {1600, 900, 12, {600, 0, 3600, 2700, 5, A}},
      {1920, 947, 4, {330, 1, 1260, 945, 1, A}},   {1920, 947, 5, {412, 0, 1576, 1182, 2, A}},
      {1920, 947, 6, {494, 0, 1892, 1419, 2, A}},  {1920, 947, 8, {658, 0, 2524, 1893, 3, A}},
      {1920, 947, 12, {986, 0, 3788, 2841, 5, A}},
      {1920, 1080, 4, {240, 0, 1440, 1080, 2, A}}, {1920, 1080, 5, {300, 0, 1800, 1350, 2, A}},
      {1920, 1080, 6, {360, 0, 2160, 1620, 3, A}}, {1920, 1080, 8, {480, 0, 2880, 2160, 4, A}},
      {1920, 1080, 12, {720, 0, 4320, 3240, 6, A}},
      {2560, 1440, 4, {320, 0, 1920, 1440, 3, E}}, {2560, 1440, 5, {400, 0, 2400, 1800, 3, A}},
      {2560, 1440, 6, {480, 0, 2880, 2160, 4, A}}, {2560, 1440, 8, {640, 0, 3840, 2880, 6, E}},
      {2560, 1440, 12, {960, 0, 5760, 4320, 9, E}},
      {3840, 2160, 4, {480, 0, 2880, 2160, 4, A}}, {3840, 2160, 5, {600, 0, 3600, 2700, 5, A}},
      {3840, 2160, 6, {720, 0, 4320, 3240, 6, A}}, {3840, 2160, 8, {960, 0, 5760, 4320, 9, E}},
      {3840, 2160, 12, {1440, 0, 8640, 6480, 13, A}},
  };
  // clang-format on
  for (const auto& c : cases) {
    const int w = c.w * c.quarters / 4, h = c.h * c.quarters / 4;
    const PictureFit got = FitPicture(w, h, false);
    EXPECT_TRUE(got == c.want) << c.w << "x" << c.h << " at " << c.quarters / 4.0 << ": got "
                               << Describe(got) << ", want " << Describe(c.want);
  }
}

TEST(PictureFit, WholeNumbersOnlyAndAreasTooSmall) {
  // clang-format off
  const struct { int w, h; bool whole; PictureFit want; } cases[] = {
      {1366, 768, true, {363, 144, 640, 480, 1, E}},
      {1600, 900, true, {480, 210, 640, 480, 1, E}},
      {1920, 1080, true, {320, 60, 1280, 960, 2, E}},
      {1279, 959, true, {319, 239, 640, 480, 1, E}},
      {3840, 2160, true, {640, 120, 2560, 1920, 4, E}},
      // Not even 1 fits: shrunk to fit all the same, never cut off.
      {640, 400, true, {54, 0, 532, 399, 0, A}},
      {320, 240, true, {0, 0, 320, 240, 0, A}},
      {639, 480, true, {1, 1, 636, 477, 0, A}},
      // Too small for a 4 x 3 picture, or no area at all: nothing.
      {4, 3, false, {0, 0, 4, 3, 0, A}},
      {3, 100, false, {0, 0, 0, 0, 0, A}},
      {100, 2, true, {0, 0, 0, 0, 0, A}},
      {0, 0, false, {0, 0, 0, 0, 0, A}},
      {-640, 480, false, {0, 0, 0, 0, 0, A}},
  };
  // clang-format on
  for (const auto& c : cases) {
    const PictureFit got = FitPicture(c.w, c.h, c.whole);
    EXPECT_TRUE(got == c.want) << c.w << "x" << c.h << (c.whole ? " whole" : "") << ": got "
                               << Describe(got) << ", want " << Describe(c.want);
  }
}

// A picture with every colour level and sharp edges everywhere.
Picture NoisePicture(uint32_t seed) {
  Picture p(W * H * 3);
  for (auto& v : p) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<unsigned char>(seed >> 24);
  }
  return p;
}

// The screen of a sale, as the replay's {raw} holds it.
Picture SalePicture() {
  test::RunScript("{wait 3}x1250{DOWN}2000{DOWN}C");
  Picture p(W * H * 3);
  for (int y = 0; y < H; ++y) {
    uint8_t row[SCREEN_WIDTH * 3];
    ScreenRowRgb(Surface, y, row);
    std::copy(row, row + W * 3, p.begin() + y * W * 3);
  }
  return p;
}

std::vector<unsigned char> Scaled(const Picture& p, const PictureFit& fit) {
  std::vector<unsigned char> out(static_cast<size_t>(fit.width) * fit.height * 4);
  ScalePicture(p.data(), fit, out.data(), fit.width * 4);
  return out;
}

// The filters worked out again in floating point, straight from their
// definitions: the block a device pixel lies in at a whole scale, and
// otherwise the average of the light of the picture pixels it covers, each
// weighted by the area it covers, with sRGB's own transfer curve.
double Reference(const Picture& p, const PictureFit& fit, int ox, int oy, int channel) {
  if (fit.width == W * fit.wholeScale)
    return p[((oy / fit.wholeScale) * W + ox / fit.wholeScale) * 3 + channel];
  return test::AreaCovered(p.data(), fit.width, fit.height, ox, oy, channel);
}

// Areas that give each filter at scales from a quarter to above three.
const int REFERENCE_AREAS[][2] = {{160, 120},  {320, 240},  {520, 390},   {600, 450},
                                  {639, 479},  {640, 480},  {1024, 768},  {1280, 960},
                                  {1366, 768}, {1600, 900}, {1920, 1080}, {2000, 1500}};

TEST(PictureFit, ExactAtWholeScalesIsTheShotScaled) {
  const Picture sale = SalePicture();
  for (int whole = 1; whole <= 3; ++whole) {
    const PictureFit fit = FitPicture(W * whole, H * whole, false);
    ASSERT_EQ(fit.filter, FitFilter::Exact);
    const auto out = Scaled(sale, fit);
    int wrong = 0;
    for (int y = 0; y < fit.height; ++y)
      for (int x = 0; x < fit.width; ++x) {
        const unsigned char* got = &out[(static_cast<size_t>(y) * fit.width + x) * 4];
        const unsigned char* want = &sale[((y / whole) * W + x / whole) * 3];
        wrong += got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || got[3] != 255;
      }
    EXPECT_EQ(wrong, 0) << "scale " << whole;
  }
}

TEST(PictureFit, PixelsAreTheFiltersOwn) {
  const Picture noise = NoisePicture(7);
  for (const auto& area : REFERENCE_AREAS) {
    const PictureFit fit = FitPicture(area[0], area[1], false);
    const auto out = Scaled(noise, fit);
    double worst = 0;
    for (int y = 0; y < fit.height; ++y)
      for (int x = 0; x < fit.width; ++x)
        for (int c = 0; c < 3; ++c)
          worst = std::max(worst, std::fabs(out[(static_cast<size_t>(y) * fit.width + x) * 4 + c] -
                                            Reference(noise, fit, x, y, c)));
    // Rounding to a level (half a level), and the light's steps of 1/65535
    // (up to a twentieth of a level more, near black). Nearest-neighbour or
    // linear filtering miss by tens of levels on this picture.
    EXPECT_LE(worst, 0.55 + 1e-3) << Describe(fit);
  }
}

// Nearest-neighbour below 1 drops whole rows and columns; the area filter
// must show a line one pixel wide wherever it stands.
TEST(PictureFit, BelowOneEveryRowAndColumnCounts) {
  for (const auto& area : {std::pair{600, 450}, {520, 390}, {320, 240}, {160, 120}}) {
    const PictureFit fit = FitPicture(area.first, area.second, false);
    ASSERT_EQ(fit.filter, FitFilter::Area);
    Picture line(W * H * 3, 0);
    std::vector<unsigned char> out(static_cast<size_t>(fit.width) * fit.height * 4);
    auto shows = [&](int x0, int y0, int x1, int y1) {
      for (int y = y0; y < y1; ++y) std::fill_n(&line[(y * W + x0) * 3], (x1 - x0) * 3, 255);
      std::fill(out.begin(), out.end(), 0);
      const FitRect r = ScalePictureRect(line.data(), fit, x0, y0, x1, y1, out.data(),
                                         fit.width * 4, FitBytes::Rgba);
      for (int y = y0; y < y1; ++y) std::fill_n(&line[(y * W + x0) * 3], (x1 - x0) * 3, 0);
      int brightest = 0;
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
          brightest = std::max<int>(brightest, out[(static_cast<size_t>(y) * fit.width + x) * 4]);
      // At least a quarter of the line's level, where the line is shared by
      // up to four device pixels of a quarter-size picture.
      return brightest >= 255 * fit.width / W / 2;
    };
    int lostColumns = 0, lostRows = 0;
    for (int x = 0; x < W; ++x) lostColumns += !shows(x, 0, x + 1, H);
    for (int y = 0; y < H; ++y) lostRows += !shows(0, y, W, y + 1);
    EXPECT_EQ(lostColumns, 0) << Describe(fit);
    EXPECT_EQ(lostRows, 0) << Describe(fit);
  }
}

// A redraw of the changed part alone leaves the same pixels as a whole
// frame, in either byte order.
TEST(PictureFit, ChangedRectangleRedrawsMatchWholeFrames) {
  Picture before = NoisePicture(1);
  const Picture after = [&] {
    Picture p = before;
    const Picture other = NoisePicture(2);
    for (int y = 100; y < 117; ++y)
      std::copy_n(&other[(y * W + 203) * 3], 35 * 3, &p[(y * W + 203) * 3]);
    return p;
  }();
  for (const auto& area : REFERENCE_AREAS) {
    const PictureFit fit = FitPicture(area[0], area[1], false);
    const int stride = fit.width * 4;
    std::vector<unsigned char> partial(static_cast<size_t>(stride) * fit.height);
    ScalePictureRect(before.data(), fit, 0, 0, W, H, partial.data(), stride, FitBytes::Bgra);
    const FitRect r = ScalePictureRect(after.data(), fit, 203, 100, 238, 117, partial.data(),
                                       stride, FitBytes::Bgra);
    EXPECT_GT(r.width, 0);
    const auto whole = Scaled(after, fit);
    int wrong = 0;
    for (size_t i = 0; i < whole.size(); i += 4)
      wrong += partial[i] != whole[i + 2] || partial[i + 1] != whole[i + 1] ||
               partial[i + 2] != whole[i] || partial[i + 3] != whole[i + 3];
    EXPECT_EQ(wrong, 0) << Describe(fit);
  }
}

// Every digit of a sale, scaled, is nearer to that digit drawn ideally in
// the same place than to any other digit drawn there, by a clear margin:
// no 5 turns into a 6, no 0 into an 8.
TEST(PictureFit, DigitsStayReadable) {
  const Picture sale = SalePicture();
  struct Cell {
    int row, column;
    char digit;
  };
  std::vector<Cell> digits;
  for (int row = 1; row <= 60; ++row) {
    const std::string text = test::RowText(row);
    for (int column = 0; column < 80; ++column)
      if (text[column] >= '0' && text[column] <= '9')
        digits.push_back({row - 1, column, text[column]});
  }
  ASSERT_GT(digits.size(), 40u);
  for (const auto& area : {std::pair{360, 270},
                           {448, 336},
                           {520, 390},
                           {540, 405},
                           {600, 450},
                           {1024, 768},
                           {1200, 900},
                           {1440, 1080}}) {
    const PictureFit fit = FitPicture(area.first, area.second, false);
    const auto out = Scaled(sale, fit);
    double worstRatio = 1e9;
    int misread = 0;
    for (const Cell& cell : digits) {
      const int px = cell.column * 8, py = cell.row * 8;
      // The cell's two colours, read where its own glyph has ink and where not.
      const uint8_t* glyph = FONT_8X8[static_cast<unsigned char>(cell.digit)];
      int ink = -1, paper = -1;
      for (int i = 0; i < 64; ++i) ((glyph[i / 8] >> (7 - i % 8)) & 1 ? ink : paper) = i;
      const int inkAt = ((py + ink / 8) * W + px + ink % 8) * 3;
      const int paperAt = ((py + paper / 8) * W + px + paper % 8) * 3;
      // The device pixels the cell feeds.
      const int x0 = px * fit.width / W, x1 = ((px + 8) * fit.width + W - 1) / W;
      const int y0 = py * fit.height / H, y1 = ((py + 8) * fit.height + H - 1) / H;
      double distance[10];
      Picture drawn = sale;
      for (int d = 0; d < 10; ++d) {
        const uint8_t* candidate = FONT_8X8['0' + d];
        for (int i = 0; i < 64; ++i) {
          const int at = ((py + i / 8) * W + px + i % 8) * 3;
          const int from = (candidate[i / 8] >> (7 - i % 8)) & 1 ? inkAt : paperAt;
          std::copy_n(&sale[from], 3, &drawn[at]);
        }
        distance[d] = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) {
              const double e = out[(static_cast<size_t>(y) * fit.width + x) * 4 + c] -
                               Reference(drawn, fit, x, y, c);
              distance[d] += e * e;
            }
      }
      const int own = cell.digit - '0';
      double nearestOther = 1e18;
      for (int d = 0; d < 10; ++d)
        if (d != own) nearestOther = std::min(nearestOther, distance[d]);
      misread += nearestOther <= distance[own];
      worstRatio = std::min(worstRatio, nearestOther / std::max(1.0, distance[own]));
    }
    EXPECT_EQ(misread, 0) << Describe(fit);
    EXPECT_GT(worstRatio, 100.0) << Describe(fit);
  }
}

}  // namespace
}  // namespace nus
