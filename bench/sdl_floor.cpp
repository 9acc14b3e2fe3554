// nus_sdl_floor: the least an SDL2 program has to do to show this program's
// screen the way the window host does, so that bench/sdl_figures.sh can set
// the host's start-up time, memory, idle CPU and key latency against a floor
// measured in the same run. It sets SDL up as the host does (same hints, no
// OpenGL framebuffer on X11, same window), shows one 640 x 480 image of 16
// indexed colours at twice its size, then rests on the X connection between
// refreshes paced at 60 Hz and, like the host on the work screen, puts one
// unchanged rectangle on view per refresh: the work screen rewrites its
// flashing address on every pass, so the host never idles without a frame.
// With NUS_SDL_TRACE set it writes the host's trace lines; ESC ends it.
#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/sdl/sdl_x11.h"

namespace {

constexpr char WINDOW_TITLE[] = "NUSTELIGON IN LIRE ED EURO";
constexpr int IMAGE_WIDTH = 640;
constexpr int IMAGE_HEIGHT = 480;
constexpr int WINDOW_SCALE = 2;
constexpr int DEFAULT_REFRESH_HZ = 60;

struct Rgb {
  uint8_t r, g, b;
};

// The sixteen colours of the PC's display.
constexpr Rgb PALETTE[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// A rectangle of image pixels, [x0, x1) x [y0, y1).
struct Area {
  int x0, y0, x1, y1;
};

constexpr int CELL = 8;
// What the work screen changes on every refresh while no key comes: the
// address on text row 34, columns 51 to 68.
constexpr Area IDLE_AREA{50 * CELL, 33 * CELL, 68 * CELL, 34 * CELL};
// Where a key shows: one cell of the amount field on text row 15, columns 33
// to 44, lit or put out by each key.
constexpr int KEY_ROW = 15;
constexpr int KEY_FIRST_COLUMN = 33;
constexpr int KEY_COLUMNS = 12;

uint8_t Image[IMAGE_HEIGHT][IMAGE_WIDTH];

struct Floor {
  bool trace = false;
  SDL_Window* window = nullptr;
  int xFd = -1;

  Uint64 origin = 0;
  Uint64 period = 1;
  Uint64 shownSlot = 0;
  bool anyShown = false;

  bool pending = true;      // something not yet on view
  bool wholeWindow = true;  // bars and image to be drawn in full
  Area changed{0, 0, IMAGE_WIDTH, IMAGE_HEIGHT};

  Uint32 colours[16] = {};
  Uint32 mappedFormat = SDL_PIXELFORMAT_UNKNOWN;

  unsigned keys = 0;
  bool quit = false;
};

// Wall-clock microseconds, the clock of the host's trace.
long long TraceMicros() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// Something to look at: the sixteen colours in bands down the left, a grey
// text-sized grid on the rest.
void PaintImage() {
  for (int y = 0; y < IMAGE_HEIGHT; ++y)
    for (int x = 0; x < IMAGE_WIDTH; ++x) {
      uint8_t colour = 0;
      if (x < 16 * CELL)
        colour = static_cast<uint8_t>(y * 16 / IMAGE_HEIGHT);
      else if (x % CELL == 0 || y % CELL == 0)
        colour = 8;
      Image[y][x] = colour;
    }
  for (int y = IDLE_AREA.y0; y < IDLE_AREA.y1; ++y)
    for (int x = IDLE_AREA.x0; x < IDLE_AREA.x1; ++x) Image[y][x] = 10;
}

void Include(Area& area, const Area& more) {
  area.x0 = std::min(area.x0, more.x0);
  area.y0 = std::min(area.y0, more.y0);
  area.x1 = std::max(area.x1, more.x1);
  area.y1 = std::max(area.y1, more.y1);
}

void MarkChanged(Floor& f, const Area& area) {
  if (!f.pending)
    f.changed = area;
  else
    Include(f.changed, area);
  f.pending = true;
}

Uint64 Slot(const Floor& f) { return (SDL_GetPerformanceCounter() - f.origin) / f.period; }

int MillisecondsToNextSlot(const Floor& f) {
  const Uint64 now = SDL_GetPerformanceCounter() - f.origin;
  const Uint64 next = (now / f.period + 1) * f.period;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  return static_cast<int>(((next - now) * 1000 + freq - 1) / freq);
}

void CountKey(Floor& f) {
  ++f.keys;
  if (f.trace) std::fprintf(stderr, "nus-sdl key %lld n=%u\n", TraceMicros(), f.keys);
  // Each key lights or puts out the next cell of the field.
  const int column = KEY_FIRST_COLUMN + static_cast<int>(f.keys % KEY_COLUMNS);
  const Area cell{(column - 1) * CELL, (KEY_ROW - 1) * CELL, column * CELL, KEY_ROW * CELL};
  for (int y = cell.y0; y < cell.y1; ++y)
    for (int x = cell.x0; x < cell.x1; ++x) Image[y][x] ^= 12;
  MarkChanged(f, cell);
}

// The keys the program reads that bring no text; the others come as text.
bool IsKeyWithoutText(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_BACKSPACE:
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
      return true;
    default:
      return false;
  }
}

void Handle(Floor& f, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      f.quit = true;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          f.wholeWindow = true;
          f.pending = true;
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
      if (!IsKeyWithoutText(event.key.keysym.scancode)) return;
      CountKey(f);
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) f.quit = true;
      return;
    case SDL_TEXTINPUT:
      // One key per character: every byte but UTF-8's continuation bytes.
      for (const char* c = event.text.text; *c; ++c)
        if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) CountKey(f);
      return;
    default:
      return;
  }
}

// Draws image pixels of the area into the window, each pixel a block of
// scale x scale, clipped to the window.
void DrawArea(SDL_Surface* target, const Floor& f, int scale, int left, int top, const Area& a) {
  const int bpp = target->format->BytesPerPixel;
  auto* base = static_cast<uint8_t*>(target->pixels);
  const int dx0 = std::max(0, left + a.x0 * scale), dx1 = std::min(target->w, left + a.x1 * scale);
  if (dx0 >= dx1) return;
  for (int y = a.y0; y < a.y1; ++y) {
    for (int r = 0; r < scale; ++r) {
      const int dy = top + y * scale + r;
      if (dy < 0 || dy >= target->h) continue;
      uint8_t* line = base + static_cast<ptrdiff_t>(dy) * target->pitch;
      for (int dx = dx0; dx < dx1; ++dx) {
        const Uint32 colour = f.colours[Image[y][(dx - left) / scale] & 15];
        std::memcpy(line + dx * bpp, &colour, static_cast<size_t>(bpp));
      }
    }
  }
}

void ShowFrame(Floor& f) {
  SDL_Surface* target = SDL_GetWindowSurface(f.window);
  if (!target) return;
  if (target->format->format != f.mappedFormat) {
    for (int i = 0; i < 16; ++i)
      f.colours[i] = SDL_MapRGB(target->format, PALETTE[i].r, PALETTE[i].g, PALETTE[i].b);
    f.mappedFormat = target->format->format;
  }
  // The image as large as whole multiples allow, centred.
  const int scale = std::max(1, std::min(target->w / IMAGE_WIDTH, target->h / IMAGE_HEIGHT));
  const int left = (target->w - IMAGE_WIDTH * scale) / 2;
  const int top = (target->h - IMAGE_HEIGHT * scale) / 2;
  const Area area = f.wholeWindow ? Area{0, 0, IMAGE_WIDTH, IMAGE_HEIGHT} : f.changed;

  if (SDL_LockSurface(target) == 0) {
    if (f.wholeWindow) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    DrawArea(target, f, scale, left, top, area);
    SDL_UnlockSurface(target);
    if (f.wholeWindow) {
      SDL_UpdateWindowSurface(f.window);
    } else {
      SDL_Rect rect{left + area.x0 * scale, top + area.y0 * scale, (area.x1 - area.x0) * scale,
                    (area.y1 - area.y0) * scale};
      const SDL_Rect window{0, 0, target->w, target->h};
      if (SDL_IntersectRect(&rect, &window, &rect))
        SDL_UpdateWindowSurfaceRects(f.window, &rect, 1);
    }
  }
  f.wholeWindow = false;
  f.pending = false;
  f.anyShown = true;
  f.shownSlot = Slot(f);
  if (f.trace) std::fprintf(stderr, "nus-sdl frame %lld keys=%u\n", TraceMicros(), f.keys);
}

// Takes every waiting event, then shows what is pending if this refresh has
// not had its frame yet.
void Service(Floor& f) {
  SDL_Event event;
  while (!f.quit && SDL_PollEvent(&event)) Handle(f, event);
  if (!f.quit && f.pending && (!f.anyShown || Slot(f) > f.shownSlot)) ShowFrame(f);
}

}  // namespace

int main() {
  static Floor f;
  const char* traceSetting = std::getenv("NUS_SDL_TRACE");
  f.trace = traceSetting && *traceSetting;

  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "nus_sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  f.window = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              IMAGE_WIDTH * WINDOW_SCALE, IMAGE_HEIGHT * WINDOW_SCALE,
                              SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!f.window) {
    std::fprintf(stderr, "nus_sdl_floor: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetWindowMinimumSize(f.window, IMAGE_WIDTH, IMAGE_HEIGHT);
  f.xFd = nus::XConnectionFd(f.window);
  SDL_StartTextInput();

  SDL_DisplayMode mode{};
  int hz = DEFAULT_REFRESH_HZ;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(f.window), &mode) == 0 &&
      mode.refresh_rate > 0)
    hz = mode.refresh_rate;
  f.period = std::max<Uint64>(1, SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz));
  f.origin = SDL_GetPerformanceCounter();

  PaintImage();
  while (!f.quit) {
    Service(f);
    if (f.quit) break;
    // Rest until an event comes or the next refresh is due.
    if (f.xFd >= 0) {
      pollfd p{f.xFd, POLLIN, 0};
      poll(&p, 1, MillisecondsToNextSlot(f));
    } else {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, MillisecondsToNextSlot(f))) Handle(f, event);
    }
    Service(f);
    // The next pass's frame, changed or not.
    MarkChanged(f, IDLE_AREA);
  }

  SDL_DestroyWindow(f.window);
  SDL_Quit();
  return 0;
}
