// What one terminal cell shows for one 8 x 8 cell of the surface, and how the
// sixteen colours are spoken to terminals of every colour depth. Kept apart
// from curses so the choices can be tested without a terminal.
#pragma once
#include <cstdint>

#include "console/text_screen.h"

namespace nus::term {

// How many colours the terminal can show, best first.
enum class ColourDepth : uint8_t { Direct, Indexed256, Ansi16, Ansi8, None };

// The terminal's side of one colour depth: what to ask the terminal for each
// of the palette's sixteen indices, as foreground and as background.
struct ColourPlan {
  ColourDepth depth = ColourDepth::None;
  int slots = 0;                // distinct colour slots in use (16 or 8)
  uint8_t fgSlot[16] = {};      // palette index -> slot, as text colour
  uint8_t bgSlot[16] = {};      // palette index -> slot, as background
  bool fgBold[16] = {};         // bright text on an eight-colour terminal
  int32_t slotColour[16] = {};  // slot -> terminal colour number (0xRRGGBB when Direct)
};

ColourPlan PlanColours(ColourDepth depth);

// The nearest of the 240 fixed colours 16-255 of a 256-colour terminal.
int Nearest256(Rgb colour);

// Pairs needed by a plan: one for every ordered pair of different slots.
int PairsNeeded(const ColourPlan& plan);
// Pair number (1-based) of two different slots.
int PairNumber(const ColourPlan& plan, int fgSlot, int bgSlot);

// One terminal cell: a glyph in one colour on another (palette indices).
struct TermCell {
  char32_t glyph = U' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

// Quarter bits of a 2 x 2 block character: which quarters take the
// foreground colour.
enum : uint8_t { QUARTER_UL = 1, QUARTER_UR = 2, QUARTER_LL = 4, QUARTER_LR = 8 };

// The block character of each quarter mask (0 is a blank, 15 the full block).
extern const char32_t QUADRANT_GLYPHS[16];

// The best two colours for the cell's four 4 x 4 quarters and which quarters
// take which: a cell of one colour comes out as a blank in that background.
struct Quadrant {
  uint8_t mask;
  uint8_t fg;
  uint8_t bg;
};
Quadrant MatchQuadrant(const GraphicsSurface& surface, int row, int column);

// Plain ASCII stand-in for a code page 437 byte, for terminals without UTF-8.
char AsciiStandIn(uint8_t byte);

// The terminal cell for surface cell (row, column), both from 0: the text
// shadow's character where one stands, else the pixels as a block character
// (or, without Unicode, a blank in the cell's commonest colour).
TermCell CellFor(const GraphicsSurface& surface, int row, int column, bool unicode);

// How a terminal without colours tells cells apart: a cell lit all over
// shows in reverse video, and the two colours that mark the form's fields,
// light red (12, the field being typed into) and light green (10, the other
// fields that take digits), become the strongest and the next attribute the
// terminal has. Everything else is plain light on dark.
enum class MonoMark : uint8_t { Plain, Lit, Active, Editable };
MonoMark MonoMarkFor(const TermCell& cell);

}  // namespace nus::term
