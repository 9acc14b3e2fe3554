#include "console/graphics.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "console/text_screen.h"

namespace nus {

namespace {

constexpr int X_MAX = SCREEN_WIDTH - 1;
constexpr int Y_MAX = SCREEN_HEIGHT - 1;

// The original held pixel coordinates in 16 bits. Circles and fills keep that
// limit (a value beyond it draws nothing). Lines accept far more so that a
// segment with one end far off screen still shows its visible part; up to
// 2^30 the clipping products below stay exact in 64 bits. Beyond that, or for
// a value that is not a number, the segment is dropped.
constexpr float LINE_LIMIT = 1073741824.0f;  // 2^30

// Narrowed to single precision by the caller, rounded half to even (the
// default rounding mode, which nothing in the program changes).
bool ToPixel(float value, float low, float high, int64_t& out) {
  const float rounded = std::nearbyint(value);
  if (!(rounded >= low && rounded <= high)) return false;  // NaN fails too
  out = static_cast<int64_t>(rounded);
  return true;
}

bool ToLinePixel(float value, int64_t& out) { return ToPixel(value, -LINE_LIMIT, LINE_LIMIT, out); }
bool ToShortPixel(float value, int64_t& out) { return ToPixel(value, -32768.0f, 32767.0f, out); }

uint8_t ColourIndex(int colour) { return static_cast<uint8_t>(colour & 15); }

// ---------------------------------------------------------------- lines

enum : unsigned { OUT_LEFT = 1, OUT_RIGHT = 2, OUT_TOP = 4, OUT_BOTTOM = 8 };

unsigned Outcode(int64_t x, int64_t y) {
  unsigned code = 0;
  if (x < 0) code |= OUT_LEFT;
  if (x > X_MAX) code |= OUT_RIGHT;
  if (y < 0) code |= OUT_TOP;
  if (y > Y_MAX) code |= OUT_BOTTOM;
  return code;
}

// n / d to the nearest integer, halves away from zero; d is never zero.
int64_t RoundedQuotient(int64_t n, int64_t d) {
  const bool negative = (n < 0) != (d < 0);
  const int64_t an = n < 0 ? -n : n;
  const int64_t ad = d < 0 ? -d : d;
  const int64_t q = (2 * an + ad) / (2 * ad);
  return negative ? -q : q;
}

// Cohen-Sutherland: moves the first end while it is outside, then the
// second, each time onto the first edge its code names (left, right, top,
// bottom). False when nothing of the segment is on screen.
bool ClipSegment(int64_t& xa, int64_t& ya, int64_t& xb, int64_t& yb) {
  // Each move brings the end onto an edge and nearer the other end, so a
  // handful of moves always settles it; the bound only guards the loop.
  for (int moves = 0; moves < 16; ++moves) {
    const unsigned codeA = Outcode(xa, ya);
    const unsigned codeB = Outcode(xb, yb);
    if ((codeA | codeB) == 0) return true;
    if ((codeA & codeB) != 0) return false;
    const bool moveFirst = codeA != 0;
    int64_t& mx = moveFirst ? xa : xb;
    int64_t& my = moveFirst ? ya : yb;
    const int64_t ox = moveFirst ? xb : xa;
    const int64_t oy = moveFirst ? yb : ya;
    const unsigned code = moveFirst ? codeA : codeB;
    // The other end is not beyond the same edge, so the divisor is never 0.
    if (code & (OUT_LEFT | OUT_RIGHT)) {
      const int64_t e = (code & OUT_LEFT) ? 0 : X_MAX;
      my = my + RoundedQuotient((oy - my) * (e - mx), ox - mx);
      mx = e;
    } else {
      const int64_t e = (code & OUT_TOP) ? 0 : Y_MAX;
      mx = mx + RoundedQuotient((ox - mx) * (e - my), oy - my);
      my = e;
    }
  }
  return false;
}

// The error-term walk along the major axis. The term starts at
// 4 x minor - major, so the steps come a quarter pixel before those of a
// midpoint line: (0,0)-(4,1) covers (0,0) (1,1) (2,1) (3,1) (4,1). Kept as the
// original drew it, since the star's erase pass relies on the same pixels.
void Rasterise(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const int step = dy < 0 ? -1 : 1;
  const int ady = dy < 0 ? -dy : dy;
  if (ady < dx) {
    int term = 4 * ady - dx;
    int y = y1;
    for (int x = x1;; ++x) {
      PutPixel(x, y, colour);
      if (x == x2) break;
      if (term >= 0) {
        y += step;
        term += 4 * (ady - dx);
      } else {
        term += 4 * ady;
      }
    }
  } else {
    int term = 4 * dx - ady;
    int x = x1;
    for (int k = 0, y = y1;; ++k, y += step) {
      PutPixel(x, y, colour);
      if (k == ady) break;
      if (term >= 0) {
        ++x;
        term += 4 * (dx - ady);
      } else {
        term += 4 * dx;
      }
    }
  }
}

// ---------------------------------------------------------------- fill

struct FillRun {
  int16_t y, left, right;
};

// Static storage for the fill: its queue and a mark per pixel of what it has
// filled, cleared again over the touched rows before it returns.
FillRun FillQueue[FILL_QUEUE_CAPACITY];
uint8_t FillMarks[SCREEN_HEIGHT][SCREEN_WIDTH / 8];

struct FillWork {
  uint8_t fill;
  uint8_t border;
  int head = 0, count = 0;
  bool overflowed = false;
  int top = SCREEN_HEIGHT, bottom = -1;

  bool Marked(int x, int y) const { return (FillMarks[y][x >> 3] >> (x & 7)) & 1; }
  bool Open(int x, int y) const { return Surface.pixels[y][x] != border && !Marked(x, y); }

  void Push(int y, int left, int right) {
    if (y < 0 || y > Y_MAX) return;
    if (count == FILL_QUEUE_CAPACITY) {
      overflowed = true;  // recovered by Rescan once the queue has drained
      return;
    }
    FillQueue[(head + count) % FILL_QUEUE_CAPACITY] =
        FillRun{static_cast<int16_t>(y), static_cast<int16_t>(left), static_cast<int16_t>(right)};
    ++count;
  }

  // Fills the run through (x, y), an open pixel, and queues the pieces of the
  // rows above and below that it touches. Returns the run's right end.
  int FillRunAt(int x, int y) {
    int left = x, right = x;
    while (left > 0 && Open(left - 1, y)) --left;
    while (right < X_MAX && Open(right + 1, y)) ++right;
    for (int i = left; i <= right; ++i) {
      FillMarks[y][i >> 3] = static_cast<uint8_t>(FillMarks[y][i >> 3] | (1u << (i & 7)));
      PutPixel(i, y, fill);
    }
    if (y < top) top = y;
    if (y > bottom) bottom = y;
    Push(y - 1, left, right);
    Push(y + 1, left, right);
    return right;
  }

  void Drain() {
    while (count > 0) {
      const FillRun run = FillQueue[head];
      head = (head + 1) % FILL_QUEUE_CAPACITY;
      --count;
      for (int x = run.left; x <= run.right; ++x) {
        if (Open(x, run.y)) x = FillRunAt(x, run.y);
      }
    }
  }

  // After runs were dropped for want of queue space: every open pixel next to
  // a filled one starts a run again, until nothing more was dropped.
  void Rescan() {
    overflowed = false;
    const int first = top > 0 ? top - 1 : 0;
    const int last = bottom < Y_MAX ? bottom + 1 : Y_MAX;
    for (int y = first; y <= last; ++y) {
      for (int x = 0; x <= X_MAX; ++x) {
        if (!Open(x, y)) continue;
        const bool touches = (x > 0 && Marked(x - 1, y)) || (x < X_MAX && Marked(x + 1, y)) ||
                             (y > 0 && Marked(x, y - 1)) || (y < Y_MAX && Marked(x, y + 1));
        if (touches) Push(y, x, x);
      }
    }
  }

  void ClearMarks() {
    for (int y = top; y <= bottom; ++y) std::memset(FillMarks[y], 0, sizeof FillMarks[y]);
  }
};

}  // namespace

void DrawLine(float x1, float y1, float x2, float y2, int colour) {
  int64_t xa, ya, xb, yb;
  if (!ToLinePixel(x1, xa) || !ToLinePixel(y1, ya) || !ToLinePixel(x2, xb) || !ToLinePixel(y2, yb))
    return;
  if (!ClipSegment(xa, ya, xb, yb)) return;
  Rasterise(static_cast<int>(xa), static_cast<int>(ya), static_cast<int>(xb), static_cast<int>(yb),
            ColourIndex(colour));
}

void DrawCircle(float cx, float cy, float radius, int colour) {
  int64_t centreX, centreY, r;
  if (!ToShortPixel(cx, centreX) || !ToShortPixel(cy, centreY) || !ToShortPixel(radius, r)) return;
  if (r < 0) return;  // never asked for; nothing sensible to draw
  const uint8_t c = ColourIndex(colour);
  const int px = static_cast<int>(centreX), py = static_cast<int>(centreY);
  // PutPixel clips each pixel, which covers both the on-screen and the
  // partly-off-screen case.
  int x = 0, y = static_cast<int>(r), d = 1 - static_cast<int>(r);
  for (;;) {
    PutPixel(px + x, py + y, c);
    PutPixel(px - x, py + y, c);
    PutPixel(px + x, py - y, c);
    PutPixel(px - x, py - y, c);
    PutPixel(px + y, py + x, c);
    PutPixel(px - y, py + x, c);
    PutPixel(px + y, py - x, c);
    PutPixel(px - y, py - x, c);
    if (x >= y) break;
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

void FloodFill(float x, float y, int fillColour, int borderColour) {
  int64_t sx, sy;
  if (!ToShortPixel(x, sx) || !ToShortPixel(y, sy)) return;
  if (sx < 0 || sx > X_MAX || sy < 0 || sy > Y_MAX) return;
  FillWork work;
  work.fill = ColourIndex(fillColour);
  work.border = borderColour < 0 ? work.fill : ColourIndex(borderColour);
  const int seedX = static_cast<int>(sx), seedY = static_cast<int>(sy);
  if (Surface.pixels[seedY][seedX] == work.border) return;
  work.FillRunAt(seedX, seedY);
  work.Drain();
  // A full queue never loses part of the region: the dropped runs are found
  // again from what has been filled.
  while (work.overflowed) {
    work.Rescan();
    work.Drain();
  }
  work.ClearMarks();
}

}  // namespace nus
