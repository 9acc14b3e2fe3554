// The key legend and the footer under the amount form.
#pragma once

namespace nus {

// The footer's middle line: the program's name and version, then the
// maker's download address from column 51.
inline constexpr char FOOTER_LINE[] =
    " NUSTELIGON in lire ed euro 1.0 - scaricatelo da: nusteligon.example/download   ";

void DrawLegendAndFooter();

}  // namespace nus
