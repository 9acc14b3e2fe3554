// Writes the program's icon as a 16-colour PNG at the build: the same picture
// the window shows as its icon, for the desktop's icon theme and the browser
// page. Sizes above the drawing's largest are that drawing scaled by a whole
// number, so every file keeps the pixels hard-edged. A size written with an
// "m" after it ("512m") is a maskable icon: the drawing in the middle three
// fifths on black, inside the circle a launcher may cut the icon to.
// Usage: nus-make-icon SIZE[m] OUT.png [SIZE[m] OUT.png ...]
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/text_screen.h"
#include "presentation/icon.h"

namespace {

constexpr int LARGEST = 1024;

bool WritePng(const char* path, int size, const std::vector<uint8_t>& indices) {
  FILE* f = std::fopen(path, "wb");
  if (!f) {
    std::fprintf(stderr, "nus-make-icon: cannot write %s: %s\n", path, std::strerror(errno));
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
      palette[i].red = nus::STANDARD_PALETTE[i].r;
      palette[i].green = nus::STANDARD_PALETTE[i].g;
      palette[i].blue = nus::STANDARD_PALETTE[i].b;
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_set_packing(png);
    for (int y = 0; y < size; ++y) {
      png_write_row(png, const_cast<png_bytep>(indices.data() + static_cast<size_t>(y) * size));
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) std::fprintf(stderr, "nus-make-icon: cannot write %s\n", path);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: nus-make-icon SIZE[m] OUT.png [SIZE[m] OUT.png ...]\n");
    return 2;
  }
  for (int a = 1; a < argc; a += 2) {
    char* end = nullptr;
    const long size = std::strtol(argv[a], &end, 10);
    const bool maskable = *end == 'm';
    if (maskable) ++end;
    if (*argv[a] == '\0' || *end != '\0' || size < nus::ICON_MIN_SIZE || size > LARGEST) {
      std::fprintf(stderr, "nus-make-icon: size %s is not a whole number from %d to %d\n", argv[a],
                   nus::ICON_MIN_SIZE, LARGEST);
      return 2;
    }
    // The drawing's room: the whole icon, or a maskable icon's middle, made
    // smaller until a whole-number scale of a drawing fills it.
    long room = maskable ? size * 3 / 5 : size;
    int scale = 1;
    for (;;) {
      scale = 1;
      while (room % scale != 0 || room / scale > nus::ICON_MAX_SIZE) ++scale;
      if (!maskable || room / scale >= nus::ICON_MIN_SIZE || room <= nus::ICON_MIN_SIZE) break;
      --room;
    }
    const int drawn = static_cast<int>(room) / scale;
    const long margin = (size - room) / 2;
    if (drawn < nus::ICON_MIN_SIZE) {
      std::fprintf(stderr, "nus-make-icon: size %ld is not a whole multiple of a size up to %d\n",
                   size, nus::ICON_MAX_SIZE);
      return 2;
    }
    std::vector<uint8_t> small(static_cast<size_t>(drawn * drawn));
    nus::RenderIcon(drawn, small.data());
    // Black (colour 0) around a maskable icon's drawing.
    std::vector<uint8_t> big(static_cast<size_t>(size * size), 0);
    for (long y = 0; y < room; ++y) {
      for (long x = 0; x < room; ++x) {
        big[static_cast<size_t>((y + margin) * size + x + margin)] =
            small[static_cast<size_t>((y / scale) * drawn + x / scale)];
      }
    }
    if (!WritePng(argv[a + 1], static_cast<int>(size), big)) return 1;
  }
  return 0;
}
