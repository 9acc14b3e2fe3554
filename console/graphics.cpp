#include "console/graphics.h"

#include "console/text_screen.h"

namespace nus {

// Placeholder until the exact primitives land.
void DrawLine(float, float, float, float, int) {}
void DrawCircle(float, float, float, int) {}
void FloodFill(float, float, int, int) {}

}  // namespace nus
