// Screen captures of the pixels in the palette's colours: a 640 x 480 8-bit
// RGB PNG file for people, and the same bytes raw for checks. Without
// libpng only the raw form is there.
#if NUS_HAVE_PNG
#include <png.h>
#endif

#include <cstdio>

#include "replay/capture_file.h"
#include "replay/headless_host.h"

namespace nus {

void ScreenRowRgb(const GraphicsSurface& surface, int y, uint8_t (&row)[SCREEN_WIDTH * 3]) {
  for (int x = 0; x < SCREEN_WIDTH; ++x) {
    const Rgb& c = STANDARD_PALETTE[surface.pixels[y][x] & 15];
    row[x * 3] = c.r;
    row[x * 3 + 1] = c.g;
    row[x * 3 + 2] = c.b;
  }
}

#if NUS_HAVE_PNG
namespace {

// libpng's own handlers print to standard error and lose errno; these leave
// the cause to the file, which keeps it for the one message the tool gives.
void PngWrite(png_structp png, png_bytep data, size_t size) {
  if (!static_cast<ReplacingFile*>(png_get_io_ptr(png))->Write(data, size)) png_error(png, "write");
}
void PngFlush(png_structp) {}
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WriteScreenPng(const GraphicsSurface& surface, const std::string& path, std::string& error) {
  ReplacingFile file(path);
  if (!file.IsOpen()) return file.Commit(false, error);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  static png_byte row[SCREEN_WIDTH * 3];
  volatile bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_set_write_fn(png, &file, PngWrite, PngFlush);
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      ScreenRowRgb(surface, y, row);
      png_write_row(png, row);
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return file.Commit(ok, error);
}
#else
bool WriteScreenPng(const GraphicsSurface&, const std::string&, std::string& error) {
  error = "this build has no PNG captures (built without libpng); {raw} writes the pixels";
  return false;
}
#endif

bool WriteScreenRgb(const GraphicsSurface& surface, const std::string& path, std::string& error) {
  // The whole image in one write.
  static uint8_t rows[SCREEN_HEIGHT][SCREEN_WIDTH * 3];
  for (int y = 0; y < SCREEN_HEIGHT; ++y) ScreenRowRgb(surface, y, rows[y]);
  ReplacingFile file(path);
  const bool ok = file.Write(rows, sizeof rows);
  return file.Commit(ok, error);
}

}  // namespace nus
