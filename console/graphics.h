// Lines, circle outlines and flood fill on the pixel surface, clipped to the
// screen, used by the opening presentation and the title banner. Points come
// in as single-precision pixel units and are rounded half to even, exactly as
// the original machine's graphics calls did, so the same figures land on the
// same pixels.
#pragma once

namespace nus {

// Sets every pixel of the line between the two points, both ends included.
// The same two points in the same order always give the same pixels, so a
// line drawn again in black removes exactly what it drew.
void DrawLine(float x1, float y1, float x2, float y2, int colour);

// Sets the outline of the circle; the inside is left as it was.
void DrawCircle(float cx, float cy, float radius, int colour);

// Gives fillColour to the 4-connected region around the seed bounded by
// borderColour. borderColour < 0 means "omitted": the fill colour is the
// border.
void FloodFill(float x, float y, int fillColour, int borderColour = -1);

// Runs the fill's queue holds at once (static storage). A fill whose
// frontier is wider than this still completes: see FloodFill.
inline constexpr int FILL_QUEUE_CAPACITY = 1024;

}  // namespace nus
