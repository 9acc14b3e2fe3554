// The key legend and the footer under the amount form.
#pragma once

namespace nus {

void DrawLegendAndFooter();

}  // namespace nus
