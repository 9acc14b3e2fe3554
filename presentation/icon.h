// The program's icon, drawn with its own graphics primitives: the first
// letter of the title banner, the N of discs, on black. The window host sets
// it as the window's icon, the build writes it out as PNG files for the
// desktop and the browser page, so every place shows the same picture.
#pragma once
#include <cstdint>

namespace nus {

inline constexpr int ICON_MIN_SIZE = 16;
inline constexpr int ICON_MAX_SIZE = 256;

// Draws the icon of size x size pixels into out (size * size colour indices
// of STANDARD_PALETTE, row by row). The drawing borrows the top-left corner
// of Surface and puts the surface back exactly as it was, text shadow and
// dirty flag included, so it can run at any time. False (out untouched) for
// a size outside ICON_MIN_SIZE..ICON_MAX_SIZE. Larger icons are this one
// scaled by a whole number.
bool RenderIcon(int size, uint8_t* out);

}  // namespace nus
