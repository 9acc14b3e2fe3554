// nus-fit-cells: reads a screenshot of the window host against the replay's
// picture of the same screen, for fit_check.sh. The picture must stand at the
// given rectangle with black all around it; at a whole-number scale every
// device pixel must be the picture's pixel it covers; at any other scale every
// digit on the screen must read as itself: each digit cell of the screenshot
// is nearer to the replay's cell averaged over the same device pixels than to
// any other digit drawn there in the same colours, by a clear margin.
//   nus-fit-cells PICTURE.rgb SCREEN.rgb SCREEN_W SCREEN_H X Y W H
// PICTURE.rgb: the replay's {raw} (640 x 480, R G B); SCREEN.rgb: the
// screenshot as R G B bytes, rows from the top. Status 0 when all holds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/font.h"
#include "tests/support/area_coverage.h"

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int CELL = 8;
// The flashing address, which changes colour on every pass: text row 34,
// columns 51 to 68.
constexpr int ADDRESS_X0 = 400, ADDRESS_X1 = 544, ADDRESS_Y0 = 264, ADDRESS_Y1 = 272;
// The nearest other digit must be this many times farther than the cell's own
// (the window's pixels are rounded to levels, so a cell is never quite its
// own average).
constexpr double MARGIN = 2.0;

std::vector<unsigned char> ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Ink(char c, int i) {
  return (nus::FONT_8X8[static_cast<unsigned char>(c)][i / 8] >> (7 - i % 8)) & 1;
}

struct Fit {
  int x, y, width, height;
};

// The picture averaged over device pixel (dx, dy) of the fit, from its
// corner, in light: what area coverage shows there.
double Averaged(const std::vector<unsigned char>& p, const Fit& f, int dx, int dy, int channel) {
  return nus::test::AreaCovered(p.data(), f.width, f.height, dx, dy, channel);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: nus-fit-cells PICTURE.rgb SCREEN.rgb SCREEN_W SCREEN_H X Y W H\n");
    return 2;
  }
  const std::vector<unsigned char> picture = ReadAll(argv[1]);
  const std::vector<unsigned char> screen = ReadAll(argv[2]);
  const int sw = std::atoi(argv[3]), sh = std::atoi(argv[4]);
  const Fit fit{std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])};
  if (picture.size() != static_cast<size_t>(W * H * 3) ||
      screen.size() != static_cast<size_t>(sw) * sh * 3 || fit.width <= 0 || fit.height <= 0 ||
      fit.x < 0 || fit.y < 0 || fit.x + fit.width > sw || fit.y + fit.height > sh) {
    std::fprintf(stderr, "nus-fit-cells: sizes do not agree\n");
    return 2;
  }
  auto at = [&](int x, int y) { return &screen[(static_cast<size_t>(y) * sw + x) * 3]; };
  int failures = 0;

  long notBlack = 0;
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      if (x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height) continue;
      const unsigned char* p = at(x, y);
      notBlack += p[0] || p[1] || p[2];
    }
  if (notBlack) {
    std::printf("%ld pixels outside the picture's place are not black\n", notBlack);
    ++failures;
  }

  const int whole = fit.width / W;
  if (whole >= 1 && fit.width == W * whole && fit.height == H * whole) {
    long wrong = 0;
    for (int dy = 0; dy < fit.height; ++dy)
      for (int dx = 0; dx < fit.width; ++dx) {
        const int px = dx / whole, py = dy / whole;
        if (px >= ADDRESS_X0 && px < ADDRESS_X1 && py >= ADDRESS_Y0 && py < ADDRESS_Y1) continue;
        const unsigned char* got = at(fit.x + dx, fit.y + dy);
        const unsigned char* want = &picture[(py * W + px) * 3];
        wrong += got[0] != want[0] || got[1] != want[1] || got[2] != want[2];
      }
    std::printf("whole scale %d: %ld of %d device pixels differ from the picture scaled\n", whole,
                wrong, fit.width * fit.height);
    if (wrong) ++failures;
    return failures ? 1 : 0;
  }

  int cells = 0, misread = 0;
  double worst = 1e18;
  std::string worstAt;
  for (int row = 0; row < H / CELL; ++row)
    for (int column = 0; column < W / CELL; ++column) {
      const int px = column * CELL, py = row * CELL;
      auto pixel = [&](int i) { return &picture[((py + i / 8) * W + px + i % 8) * 3]; };
      // A digit cell: its pixels are exactly one digit's glyph in two colours.
      char digit = 0;
      const unsigned char *ink = nullptr, *paper = nullptr;
      for (char d = '0'; d <= '9' && !digit; ++d) {
        const unsigned char *i0 = nullptr, *p0 = nullptr;
        for (int i = 0; i < 64; ++i) {
          const unsigned char*& first = Ink(d, i) ? i0 : p0;
          if (!first) first = pixel(i);
        }
        if (!i0 || !p0 || std::equal(i0, i0 + 3, p0)) continue;
        bool same = true;
        for (int i = 0; i < 64 && same; ++i)
          same = std::equal(pixel(i), pixel(i) + 3, Ink(d, i) ? i0 : p0);
        if (same) digit = d, ink = i0, paper = p0;
      }
      if (!digit) continue;
      ++cells;
      const int x0 = px * fit.width / W, x1 = ((px + CELL) * fit.width + W - 1) / W;
      const int y0 = py * fit.height / H, y1 = ((py + CELL) * fit.height + H - 1) / H;
      std::vector<unsigned char> drawn = picture;
      double distance[10];
      for (int d = 0; d < 10; ++d) {
        for (int i = 0; i < 64; ++i)
          std::copy_n(Ink(static_cast<char>('0' + d), i) ? ink : paper, 3,
                      &drawn[((py + i / 8) * W + px + i % 8) * 3]);
        distance[d] = 0;
        for (int dy = y0; dy < y1; ++dy)
          for (int dx = x0; dx < x1; ++dx)
            for (int c = 0; c < 3; ++c) {
              const double e = at(fit.x + dx, fit.y + dy)[c] - Averaged(drawn, fit, dx, dy, c);
              distance[d] += e * e;
            }
      }
      const int own = digit - '0';
      double other = 1e18;
      for (int d = 0; d < 10; ++d)
        if (d != own) other = std::min(other, distance[d]);
      const double ratio = other / std::max(distance[own], 1.0);
      if (ratio < worst) {
        worst = ratio;
        worstAt = "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) +
                  " ('" + digit + "')";
      }
      if (ratio < MARGIN) {
        std::printf("row %d column %d: '%c' is as near to another digit (%.0f against %.0f)\n",
                    row + 1, column + 1, digit, other, distance[own]);
        ++misread;
      }
    }
  std::printf("%d digit cells, %d misread; the least clear, %s, %.1f times nearer to itself\n",
              cells, misread, worstAt.c_str(), worst);
  if (cells == 0 || misread) ++failures;
  return failures ? 1 : 0;
}
