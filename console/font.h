// The IBM PC glyphs in the two cell sizes the display uses. The tables are
// generated at build time from the VGA console fonts (see tools/psf_to_table).
#pragma once
#include <cstdint>

namespace nus {

extern const uint8_t FONT_8X8[256][8];    // 60-row grid
extern const uint8_t FONT_8X16[256][16];  // 30-row grid

}  // namespace nus
