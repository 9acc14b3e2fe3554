// Lines, circle outlines and flood fill on the pixel surface, clipped to the
// screen, used by the opening presentation and the title banner.
#pragma once

namespace nus {

void DrawLine(float x1, float y1, float x2, float y2, int colour);
void DrawCircle(float cx, float cy, float radius, int colour);
// borderColour < 0 means "omitted": the fill colour is the border.
void FloodFill(float x, float y, int fillColour, int borderColour = -1);

}  // namespace nus
