// nus-window-icon-table: writes the window's icon, drawn at the build by the
// program's own icon code, as a C++ table the window host compiles in. The
// host could draw it when the window opens, but the drawing borrows the
// whole screen surface and keeps a copy of it, a third of a megabyte of
// memory touched for a 64 x 64 picture.
// Usage: nus-window-icon-table OUT.inc
#include <cstdio>

#include "presentation/icon.h"

namespace {
constexpr int SIZE = 64;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nus-window-icon-table OUT.inc\n");
    return 2;
  }
  static uint8_t indices[SIZE * SIZE];
  if (!nus::RenderIcon(SIZE, indices)) return 1;
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Written at the build by nus-window-icon-table: colour indices, row by row.\n");
  std::fprintf(out, "inline constexpr int WINDOW_ICON_SIZE = %d;\n", SIZE);
  std::fprintf(out, "inline constexpr unsigned char WINDOW_ICON[%d] = {", SIZE * SIZE);
  for (int i = 0; i < SIZE * SIZE; ++i)
    std::fprintf(out, "%s%d,", i % SIZE ? "" : "\n", indices[i]);
  std::fprintf(out, "\n};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
