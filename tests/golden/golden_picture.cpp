// The golden replays' pictures: each golden keeps its expected screen as a
// small 16-colour PNG beside its text, so that a change to it is seen in
// review like a change to the text. This tool records that picture from a
// replay's raw capture, and compares a replay's raw capture with it: on a
// difference it writes the actual picture and a picture of what changed, for
// the person looking into the failure.
//
//   nus-golden-picture record RAW EXPECTED.png
//   nus-golden-picture compare EXPECTED.png RAW ACTUAL.png DIFF.png
//
// record keeps an existing EXPECTED.png that already holds the same pixels
// (so a re-recording changes no file it need not). compare exits 0 when the
// pixels are the same (and removes an ACTUAL.png and DIFF.png left by an
// earlier failure), 1 when they differ (after writing both and a line that
// says where), 2 when it cannot do its work.
#include <png.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/text_screen.h"

namespace {

using nus::Rgb;
using nus::SCREEN_HEIGHT;
using nus::SCREEN_WIDTH;
using nus::STANDARD_PALETTE;

constexpr size_t PIXELS = static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT;
constexpr int CELL = 8;  // the text grid's cells, for saying where a change is

// The difference picture's colours after the 16 dimmed screen colours.
constexpr uint8_t CHANGED = 16;  // a pixel that differs: pure red
constexpr uint8_t FRAME = 17;    // the frame around all that differs: yellow

[[gnu::format(printf, 1, 2)]] void Complain(const char* format, ...) {
  std::fputs("nus-golden-picture: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

// Whether three bytes of RGB are the palette colour p.
bool IsColour(const uint8_t* rgb, const Rgb& p) {
  return rgb[0] == p.r && rgb[1] == p.g && rgb[2] == p.b;
}

// Which of the 16 colours three bytes of RGB are; -1 when none.
int PaletteIndex(const uint8_t* rgb) {
  for (int c = 0; c < 16; ++c)
    if (IsColour(rgb, STANDARD_PALETTE[c])) return c;
  return -1;
}

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  uint8_t buffer[65536];
  size_t n;
  bytes.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// A raw capture (three bytes a pixel, the palette's colours) as colour
// indices; false when it is not a whole screen of the palette's colours.
bool ReadRaw(const char* path, std::vector<uint8_t>& indices) {
  std::vector<uint8_t> rgb;
  if (!ReadFile(path, rgb)) {
    Complain("cannot read %s: %s", path, std::strerror(errno));
    return false;
  }
  if (rgb.size() != PIXELS * 3) {
    Complain("%s has %zu bytes, not the %zu of a 640 x 480 raw capture", path, rgb.size(),
             PIXELS * 3);
    return false;
  }
  indices.resize(PIXELS);
  for (size_t i = 0; i < PIXELS; ++i) {
    const int found = PaletteIndex(&rgb[i * 3]);
    if (found < 0) {
      Complain("%s: pixel (%zu, %zu) is not one of the 16 colours", path, i % SCREEN_WIDTH,
               i / SCREEN_WIDTH);
      return false;
    }
    indices[i] = static_cast<uint8_t>(found);
  }
  return true;
}

// An expected picture as RGB, whatever form of PNG it was saved in (a
// person may have opened and saved it again).
bool ReadPng(const char* path, std::vector<uint8_t>& rgb, bool quiet = false) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    if (!quiet) Complain("cannot read %s: %s", path, image.message);
    return false;
  }
  if (image.width != SCREEN_WIDTH || image.height != SCREEN_HEIGHT) {
    if (!quiet) Complain("%s is %u x %u, not 640 x 480", path, image.width, image.height);
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    if (!quiet) Complain("cannot read %s: %s", path, image.message);
    return false;
  }
  return true;
}

// An indexed PNG of the screen's size: 4 bits a pixel for up to 16
// colours, else 8. Written beside the target and renamed over it, so the
// target is never half a picture.
bool WritePng(const std::string& path, const std::vector<uint8_t>& indices, const Rgb* palette,
              int colours) {
  const std::string temporary = path + ".new";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) {
    Complain("cannot write %s: %s", temporary.c_str(), std::strerror(errno));
    return false;
  }
  // Nothing the error jump would skip is left to be freed: the row is static.
  static png_byte row[SCREEN_WIDTH];
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    const int depth = colours <= 16 ? 4 : 8;
    png_init_io(png, f);
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    for (int c = 0; c < colours; ++c) entries[c] = {palette[c].r, palette[c].g, palette[c].b};
    png_set_PLTE(png, info, entries, colours);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      const uint8_t* from = &indices[static_cast<size_t>(y) * SCREEN_WIDTH];
      if (depth == 4) {
        for (int x = 0; x < SCREEN_WIDTH; x += 2)
          row[x / 2] = static_cast<png_byte>(from[x] << 4 | from[x + 1]);
      } else {
        std::memcpy(row, from, SCREEN_WIDTH);
      }
      png_write_row(png, row);
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(f) != 0) ok = false;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    Complain("cannot write %s", path.c_str());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool SamePixels(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& indices) {
  for (size_t i = 0; i < PIXELS; ++i)
    if (!IsColour(&rgb[i * 3], STANDARD_PALETTE[indices[i]])) return false;
  return true;
}

int Record(const char* raw, const char* expected) {
  std::vector<uint8_t> indices, old;
  if (!ReadRaw(raw, indices)) return 2;
  if (ReadPng(expected, old, true) && SamePixels(old, indices)) {
    std::printf("%s: unchanged\n", expected);
    return 0;
  }
  if (!WritePng(expected, indices, STANDARD_PALETTE, 16)) return 2;
  std::printf("%s: recorded\n", expected);
  return 0;
}

// The difference picture: the expected screen dimmed to a third, every
// pixel that differs in red, and a yellow frame just outside the smallest
// rectangle that holds them all, so that even one pixel is found at once.
void DrawDifference(const std::vector<uint8_t>& expectedRgb, const std::vector<uint8_t>& actual,
                    std::vector<uint8_t>& out, Rgb (&palette)[18], int& x0, int& y0, int& x1,
                    int& y1, size_t& count) {
  for (int c = 0; c < 16; ++c) {
    const Rgb& p = STANDARD_PALETTE[c];
    palette[c] = {static_cast<uint8_t>(p.r / 3), static_cast<uint8_t>(p.g / 3),
                  static_cast<uint8_t>(p.b / 3)};
  }
  palette[CHANGED] = {255, 0, 0};
  palette[FRAME] = {255, 255, 0};
  out.assign(PIXELS, 0);
  x0 = SCREEN_WIDTH, y0 = SCREEN_HEIGHT, x1 = -1, y1 = -1;
  count = 0;
  for (size_t i = 0; i < PIXELS; ++i) {
    const uint8_t* e = &expectedRgb[i * 3];
    // A colour of none of the 16 (a picture saved again by other means) is
    // shown as black.
    const int shown = PaletteIndex(e);
    out[i] = static_cast<uint8_t>(shown < 0 ? 0 : shown);
    if (IsColour(e, STANDARD_PALETTE[actual[i]])) continue;
    out[i] = CHANGED;
    ++count;
    const int x = static_cast<int>(i % SCREEN_WIDTH), y = static_cast<int>(i / SCREEN_WIDTH);
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
  }
  if (count == 0) return;
  auto mark = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return;
    uint8_t& p = out[static_cast<size_t>(y) * SCREEN_WIDTH + x];
    if (p != CHANGED) p = FRAME;
  };
  for (int x = x0 - 2; x <= x1 + 2; ++x) mark(x, y0 - 2), mark(x, y1 + 2);
  for (int y = y0 - 2; y <= y1 + 2; ++y) mark(x0 - 2, y), mark(x1 + 2, y);
}

int Compare(const char* expected, const char* raw, const char* actualPng, const char* diffPng) {
  std::vector<uint8_t> expectedRgb, actual;
  if (!ReadRaw(raw, actual) || !ReadPng(expected, expectedRgb)) return 2;
  if (SamePixels(expectedRgb, actual)) {
    std::remove(actualPng);
    std::remove(diffPng);
    return 0;
  }
  std::vector<uint8_t> difference;
  Rgb palette[18];
  int x0, y0, x1, y1;
  size_t count;
  DrawDifference(expectedRgb, actual, difference, palette, x0, y0, x1, y1, count);
  if (!WritePng(actualPng, actual, STANDARD_PALETTE, 16) ||
      !WritePng(diffPng, difference, palette, 18))
    return 2;
  std::printf(
      "%zu of %zu pixels differ, within x %d-%d, y %d-%d (text rows %d-%d, columns %d-%d)\n", count,
      PIXELS, x0, x1, y0, y1, y0 / CELL + 1, y1 / CELL + 1, x0 / CELL + 1, x1 / CELL + 1);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "record") == 0) return Record(argv[2], argv[3]);
  if (argc == 6 && std::strcmp(argv[1], "compare") == 0)
    return Compare(argv[2], argv[3], argv[4], argv[5]);
  std::fprintf(stderr,
               "usage: nus-golden-picture record RAW EXPECTED.png\n"
               "       nus-golden-picture compare EXPECTED.png RAW ACTUAL.png DIFF.png\n");
  return 2;
}
