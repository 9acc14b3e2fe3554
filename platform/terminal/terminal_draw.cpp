#include "platform/terminal/terminal_draw.h"

#include "console/cp437.h"

namespace nus::term {

namespace {

// The ANSI colour numbers run black, red, green, yellow, blue, magenta, cyan,
// white; the PC's run black, blue, green, cyan, red, magenta, brown, grey.
constexpr uint8_t PC_TO_ANSI[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

int Distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

Rgb Colour256(int index) {
  if (index >= 232) {
    const auto level = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {level, level, level};
  }
  constexpr uint8_t LEVELS[6] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {LEVELS[cube / 36], LEVELS[cube / 6 % 6], LEVELS[cube % 6]};
}

// Squared distances between the palette's colours, for the quadrant match.
struct PaletteDistances {
  int d[16][16];
  PaletteDistances() : d{} {
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 16; ++j) d[i][j] = Distance(STANDARD_PALETTE[i], STANDARD_PALETTE[j]);
  }
};
const PaletteDistances& Distances() {
  static const PaletteDistances table;
  return table;
}

// Code page 437 bytes 128-255 as plain ASCII: letters without their accents,
// single box lines as - and |, double ones as = and |, corners and crossings
// as +, shades and blocks as #.
constexpr char HIGH_STAND_INS[129] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBgpSsutFTOd8fen"
    "=+><()/~o..vn2# ";

}  // namespace

const char32_t QUADRANT_GLYPHS[16] = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

int Nearest256(Rgb colour) {
  int best = 16, bestDistance = Distance(colour, Colour256(16));
  for (int i = 17; i < 256; ++i) {
    const int d = Distance(colour, Colour256(i));
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

ColourPlan PlanColours(ColourDepth depth) {
  ColourPlan plan;
  plan.depth = depth;
  switch (depth) {
    case ColourDepth::Direct:
    case ColourDepth::Indexed256:
    case ColourDepth::Ansi16:
      plan.slots = 16;
      for (int i = 0; i < 16; ++i) {
        plan.fgSlot[i] = plan.bgSlot[i] = static_cast<uint8_t>(i);
        const Rgb c = STANDARD_PALETTE[i];
        if (depth == ColourDepth::Direct)
          plan.slotColour[i] = (c.r << 16) | (c.g << 8) | c.b;
        else if (depth == ColourDepth::Indexed256)
          plan.slotColour[i] = Nearest256(c);
        else
          plan.slotColour[i] = PC_TO_ANSI[i];
      }
      break;
    case ColourDepth::Ansi8:
      plan.slots = 8;
      for (int i = 0; i < 8; ++i) plan.slotColour[i] = i;
      for (int i = 0; i < 16; ++i) {
        const uint8_t dim = PC_TO_ANSI[i] & 7;
        plan.bgSlot[i] = dim;
        plan.fgSlot[i] = dim;
        plan.fgBold[i] = i >= 8;
      }
      // Bold black is not dependably grey on an eight-colour terminal; dark
      // grey text is shown as light grey so that it stays readable.
      plan.fgSlot[8] = 7;
      plan.fgBold[8] = false;
      break;
    case ColourDepth::None:
      break;
  }
  return plan;
}

int PairsNeeded(const ColourPlan& plan) { return plan.slots * (plan.slots - 1); }

int PairNumber(const ColourPlan& plan, int fgSlot, int bgSlot) {
  return 1 + fgSlot * (plan.slots - 1) + (bgSlot < fgSlot ? bgSlot : bgSlot - 1);
}

Quadrant MatchQuadrant(const GraphicsSurface& surface, int row, int column) {
  int counts[4][16] = {};
  unsigned present = 0;
  const int y0 = row * 8, x0 = column * 8;
  for (int y = 0; y < 8; ++y) {
    const uint8_t* line = &surface.pixels[y0 + y][x0];
    for (int x = 0; x < 8; ++x) {
      const int colour = line[x] & 15;
      ++counts[(y >> 2) * 2 + (x >> 2)][colour];
      present |= 1u << colour;
    }
  }
  // Cost of painting each quarter wholly in each colour present.
  const PaletteDistances& distances = Distances();
  int cost[4][16] = {};
  for (int c = 0; c < 16; ++c) {
    if (!(present & (1u << c))) continue;
    for (int q = 0; q < 4; ++q)
      for (int k = 0; k < 16; ++k) cost[q][c] += counts[q][k] * distances.d[k][c];
  }
  Quadrant best{0, 0, 0};
  int bestCost = -1;
  for (int a = 0; a < 16; ++a) {
    if (!(present & (1u << a))) continue;
    for (int b = a; b < 16; ++b) {
      if (!(present & (1u << b))) continue;
      int total = 0;
      uint8_t mask = 0;
      for (int q = 0; q < 4; ++q) {
        if (cost[q][a] < cost[q][b]) {
          total += cost[q][a];
          mask = static_cast<uint8_t>(mask | (1 << q));
        } else {
          total += cost[q][b];
        }
      }
      if (bestCost < 0 || total < bestCost) {
        bestCost = total;
        best = {mask, static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
      }
    }
  }
  // A cell of one colour is a blank in that colour.
  if (best.mask == 15) best = {0, best.fg, best.fg};
  if (best.mask == 0) best.fg = best.bg;
  return best;
}

char AsciiStandIn(uint8_t byte) {
  if (byte >= 32 && byte < 127) return static_cast<char>(byte);
  if (byte >= 128) return HIGH_STAND_INS[byte - 128];
  return byte == 0 ? ' ' : '?';
}

TermCell CellFor(const GraphicsSurface& surface, int row, int column, bool unicode) {
  const ShadowCell& shadow = surface.cells[row][column];
  if (shadow.standing) {
    TermCell cell{U' ', static_cast<uint8_t>(shadow.colour & 15), 0};
    const uint8_t ch = shadow.character;
    if (ch != 0 && ch != 32 && cell.fg != 0)
      cell.glyph = unicode ? CP437_TO_UNICODE[ch] : static_cast<char32_t>(AsciiStandIn(ch));
    if (cell.glyph == U' ') cell.fg = 0;
    return cell;
  }
  const Quadrant q = MatchQuadrant(surface, row, column);
  if (unicode) return {QUADRANT_GLYPHS[q.mask], q.fg, q.bg};
  // Without block characters the cell takes the colour that covers most of it.
  int counts[16] = {};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ++counts[surface.pixels[row * 8 + y][column * 8 + x] & 15];
  int most = 0;
  for (int c = 1; c < 16; ++c)
    if (counts[c] > counts[most]) most = c;
  return {U' ', static_cast<uint8_t>(most), static_cast<uint8_t>(most)};
}

MonoMark MonoMarkFor(const TermCell& cell) {
  if (cell.glyph == U' ') return cell.bg != 0 ? MonoMark::Lit : MonoMark::Plain;
  if (cell.fg == 12) return MonoMark::Active;
  if (cell.fg == 10) return MonoMark::Editable;
  return MonoMark::Plain;
}

}  // namespace nus::term
