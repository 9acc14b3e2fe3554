// The window host. The window shows the surface at the display's refresh
// rate at most, through the presenter every host shares
// (platform/shared/presenter.h), which puts again only the rectangle that
// changed since the last refresh: the work screen redraws on every pass and
// its address changes colour every time, so a whole-window copy per refresh
// would keep a core busy for nothing. The picture is placed and scaled by
// the rule shared with the browser, drawn straight into X's own window
// framebuffer: SDL's renderer has no area filter for pictures below 640 x
// 480, and its linear scaling would put a texture and, on a machine without
// a graphics card, a software OpenGL behind the window. On Wayland, where
// SDL has no such framebuffer, the picture goes to the compositor in shared
// memory of the host's own (sdl_wayland.h).
//
// Built with NUS_SDL_TRACE=1 (the benchmark's copy only), it writes a line on
// standard error for each key it takes and each frame it shows, with the
// wall-clock time, for bench/sdl_figures.sh.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/failure.h"
#include "platform/sdl/quiet_error.h"
#include "platform/sdl/sdl_desktops.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_view.h"
#include "platform/sdl/sdl_wayland.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/session_bus.h"
#include "platform/shared/presenter.h"
#include "platform/shared/stdio_host.h"
#include "platform/shared/system/redirected_input.h"
#include "platform/shared/text/user_text.h"
#include "presentation/icon.h"

#ifndef NUS_SDL_TRACE
#define NUS_SDL_TRACE 0
#endif

namespace nus {

namespace {

constexpr bool TRACING = NUS_SDL_TRACE != 0;

constexpr char WINDOW_TITLE[] = "NUSTELIGON IN LIRE ED EURO";
constexpr int DEFAULT_REFRESH_HZ = 60;
// A session bus answers its first words in well under a millisecond; one
// that has not in this long is taken for one that never will.
constexpr int SESSION_BUS_WAIT_MS = 2000;

bool IsDesktopDriver(const char* driver) {
  for (const Desktop& desktop : Desktops())
    if (driver && std::strcmp(driver, desktop.driver) == 0) return true;
  return false;
}

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// A desktop whose display the environment names, or the system's only one.
bool DesktopNamed(const Desktop& desktop) { return !desktop.variable || EnvSet(desktop.variable); }

// Wall-clock microseconds, for the timing trace only (the shipped program
// names it only in branches it leaves out, which clang would warn of).
[[maybe_unused]] long long TraceMicros() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The program's icon on the window.
void SetIcon(SDL_Window* window) {
  constexpr int size = 64;
  static uint8_t indices[size * size];
  if (!RenderIcon(size, indices)) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < size; ++x) {
      const Rgb& c = STANDARD_PALETTE[indices[y * size + x] & 15];
      row[x] = 0xFF000000u | Uint32{c.r} << 16 | Uint32{c.g} << 8 | Uint32{c.b};
    }
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

class SdlHost final : public Host {
 public:
  SdlHost(const HostOptions& options, ReportHostMaker makeReport)
      : redirected_(StdinIsRedirected()),
        options_(options),
        makeReport_(makeReport),
        fallback_(std::make_unique<StdioHost>(options)) {}
  ~SdlHost() override { RestoreDisplay(); }
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool EnterDisplay() override;
  void Present(const GraphicsSurface& surface) override;
  KeyRead ReadKey(KeyCode& key) override;
  TimeOfDay Now() override;
  void Bell() override;
  bool KeysRedirected() override { return redirected_; }
  void WriteReport(std::string_view text) override { fallback_->WriteReport(text); }
  void RestoreDisplay() override;

 private:
  // Handles the events that came in since, then draws a frame that is due.
  void CatchUp();
  void Handle(const SDL_Event& event);
  void ShowFrame();
  void SetFullscreen(bool on);
  void FollowScreenSize();
  // The window did not open ("what: why"): the report's host takes over,
  // and says so. Returns false, as EnterDisplay then does.
  bool NoWindow(const char* what, std::string_view why);

  const bool redirected_;
  const HostOptions options_;
  const ReportHostMaker makeReport_;
  bool sdlStarted_ = true;  // WindowCanOpen left video running
  SDL_Window* window_ = nullptr;
  int xFd_ = -1;        // the X connection, when the window is on X
  std::unique_ptr<Host> fallback_;  // keys and reports while no window is open

  // The surface handed over, the picture on view and its fit, paced at one
  // frame per display refresh; and, for a window whose pixels are not 32-bit
  // RGB words, a window-sized buffer that SDL converts on the way in.
  Presenter presenter_{FramePacing{0, MonotonicNanoseconds}};
  SDL_Surface* staging_ = nullptr;
  // On Wayland: the window's pixels in shared memory, in place of SDL's
  // window surface.
  WaylandPixelsPtr wayland_;
  bool windowEvent_ = false;  // since the window's surface was last committed

  KeyQueue keys_;
  SdlKeyTranslator translator_;
  // Full screen: through the window manager, or, with none running, by the
  // host itself covering the display (then windowed_ is where to go back to).
  bool fullscreen_ = false;
  bool coveredByHost_ = false;
  bool maximizedBefore_ = false;
  Uint64 screenCheckedMs_ = 0;
  SDL_Rect windowed_{};

  // Trace: keys handed to the program, and how many of them the surface
  // handed over last has seen.
  unsigned keysDelivered_ = 0;
  unsigned keysInSurface_ = 0;
  unsigned keysArrived_ = 0;
};

// The window manager's frame is known only once the window is on view. A
// window that fits the usable desktop bare but not with its frame is made
// smaller, and the window is placed with its frame inside the usable area,
// title bar and resize grip included. Returns the size the window has.
constexpr int FRAME_WAIT_MS = 500, FRAME_POLL_MS = 5;

WindowStart FrameOnDesktop(SDL_Window* window, const SDL_Rect& usable, int requested,
                           const WindowStart& bare) {
  if (usable.w <= 0 || usable.h <= 0) return bare;
  // On X the window manager tells the frame (_NET_FRAME_EXTENTS) a moment
  // after it has put the window on view, and SDL reads it as it comes; it is
  // waited for a little, and only where a window manager runs to tell it.
  int top = 0, left = 0, bottom = 0, right = 0;
  const bool told = XConnectionFd(window) >= 0 && WindowManagerRunning(window);
  for (int waited = 0;; waited += FRAME_POLL_MS) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return bare;
    if (!told || top + left + bottom + right > 0 || waited >= FRAME_WAIT_MS) break;
    SDL_Delay(FRAME_POLL_MS);
  }
  const int roomWidth = usable.w - left - right, roomHeight = usable.h - top - bottom;
  const WindowStart framed = StartingWindow(roomWidth, roomHeight, requested);
  if (framed.width != bare.width || framed.height != bare.height)
    SDL_SetWindowSize(window, framed.width, framed.height);
  SDL_SetWindowPosition(window, usable.x + left + std::max(0, (roomWidth - framed.width) / 2),
                        usable.y + top + std::max(0, (roomHeight - framed.height) / 2));
  return framed;
}

bool SdlHost::EnterDisplay() {
  if (window_) return true;
  if (!sdlStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      return NoWindow("impossibile aprire la finestra", SDL_GetError());
    sdlStarted_ = true;
  }
  // A window larger than the usable desktop would put its title bar, and
  // with it the way to move or close it, off the screen.
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  const WindowStart bare = StartingWindow(usable.w, usable.h, options_.scale);
  const auto create = [&] {
    return SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            bare.width, bare.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  };
  // On Wayland the picture goes in shared memory of the host's own, on a
  // window SDL loads no OpenGL for; SDL's window surface, an OpenGL texture
  // there, is not asked for.
  window_ = CreateWindowWithoutOpenGl(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, bare.width, bare.height,
                                      SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (window_ && !(wayland_ = OpenWaylandPixels(window_))) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_) {
    window_ = create();
    if (!window_) return NoWindow("impossibile aprire la finestra", SDL_GetError());
    wayland_ = OpenWaylandPixels(window_);
  }
  // A display whose colours SDL cannot draw in (10-bit, or a palette) would
  // leave the window black: it is opened again in colours SDL can draw, or
  // the report says why there is no picture.
  if (!wayland_ && !SDL_GetWindowSurface(window_)) {
    const char* error = SDL_GetError();
    const std::string sdlSays =
        *error ? EscapedText(error, 200) : "nessuna superficie di disegno per la finestra";
    std::string why;
    const bool again = AskForDrawableVisual(window_, why);
    why = why.empty() ? "SDL: " + sdlSays : why + " (SDL: " + sdlSays + ")";
    SDL_DestroyWindow(window_);
    window_ = again ? create() : nullptr;
    if (window_ && !SDL_GetWindowSurface(window_)) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
    if (!window_) return NoWindow("la finestra non può mostrare l'immagine", why);
  }
  const WindowStart start = FrameOnDesktop(window_, usable, options_.scale, bare);
  if (options_.scale > 0 && start.scale < options_.scale) {
    if (start.scale > 0)
      std::fprintf(stderr,
                   "nusteligon: la scala %d (%d x %d) non entra nello spazio disponibile sullo "
                   "schermo (%d x %d): la finestra si apre alla scala %d (%d x %d)\n",
                   options_.scale, SCREEN_WIDTH * options_.scale, SCREEN_HEIGHT * options_.scale,
                   usable.w, usable.h, start.scale, start.width, start.height);
    else
      std::fprintf(stderr,
                   "nusteligon: la scala %d (%d x %d) non entra nello spazio disponibile sullo "
                   "schermo (%d x %d): la finestra si apre a %d x %d, con l'immagine ridotta\n",
                   options_.scale, SCREEN_WIDTH * options_.scale, SCREEN_HEIGHT * options_.scale,
                   usable.w, usable.h, start.width, start.height);
  }
  // Not smaller than once by hand, unless the desktop itself is smaller.
  SDL_SetWindowMinimumSize(window_, std::min(SCREEN_WIDTH, start.width),
                           std::min(SCREEN_HEIGHT, start.height));
  SetIcon(window_);
  xFd_ = XConnectionFd(window_);
  SDL_StartTextInput();
  if (options_.fullscreen) SetFullscreen(true);

  // Xvfb and some drivers have no refresh rate of their own: pace as a
  // common monitor does.
  SDL_DisplayMode mode{};
  int hz = DEFAULT_REFRESH_HZ;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
      mode.refresh_rate > 0)
    hz = mode.refresh_rate;
  presenter_.Start(NANOSECONDS_PER_SECOND / hz);
  return true;
}

bool SdlHost::NoWindow(const char* what, std::string_view why) {
  std::string reason = what;
  reason += ": ";
  reason += why;
  fallback_ = makeReport_(options_, reason);
  return fallback_->EnterDisplay();
}

void SdlHost::RestoreDisplay() {
  // A search for a sound device still under way keeps SDL's sound going.
  const bool soundClosed = StopSound();
  if (staging_) SDL_FreeSurface(staging_);
  staging_ = nullptr;
  wayland_.reset();  // before the window it is on
  if (window_) {
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
  xFd_ = -1;
  presenter_.Stop();
  if (sdlStarted_) {
    if (soundClosed)
      SDL_Quit();
    else
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  sdlStarted_ = false;
  fallback_->RestoreDisplay();  // the terminal, when the report waited on it
}

void SdlHost::Present(const GraphicsSurface& surface) {
  presenter_.HandOver(surface);
  keysInSurface_ = keysDelivered_;
}

KeyRead SdlHost::ReadKey(KeyCode& key) {
  if (!window_) return fallback_->ReadKey(key);
  if (redirected_) {
    // While no byte has come yet (a pipe), the window still refreshes and
    // answers its close button.
    return ReadRedirectedKeyAtFrameRate(
        key, [this] { CatchUp(); }, [this] { return presenter_.MillisecondsToNextFrame(); });
  }
  CatchUp();
  if (!keys_.Pop(key)) {
    // Rest until a key comes or the next refresh is due, whichever is first.
    // On X the wait is on the connection itself (see sdl_x11.cpp); CatchUp
    // has just emptied Xlib's queue, so nothing waits unseen behind it.
    if (xFd_ >= 0) {
      WaitForXInput(xFd_, presenter_.MillisecondsToNextFrame());
    } else {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, presenter_.MillisecondsToNextFrame())) Handle(event);
    }
    CatchUp();
    if (!keys_.Pop(key)) return KeyRead::None;
  }
  ++keysDelivered_;
  return KeyRead::Key;
}

TimeOfDay SdlHost::Now() {
  if (window_) CatchUp();
  return RealTimeOfDay();
}

void SdlHost::CatchUp() {
  SDL_Event event;
  while (window_ && SDL_PollEvent(&event)) Handle(event);
  if (wayland_ && windowEvent_) CommitWaylandWindow(*wayland_);
  windowEvent_ = false;
  if (window_ && presenter_.Due()) ShowFrame();
  if (coveredByHost_ && fullscreen_) FollowScreenSize();
  // The sound device is looked for once the first frame is on view, before
  // any beep is due (on a thread of its own: see sdl_sound.h).
  if (presenter_.AnyShown() && !options_.mute) StartSound();
}

void SdlHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // The close button ends the program as ESC does on the work screen.
      RestoreAndExit(0);
    case SDL_WINDOWEVENT:
      windowEvent_ = true;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          presenter_.RedrawWhole();
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
      if ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
          (event.key.keysym.mod & KMOD_ALT) && !(event.key.keysym.mod & KMOD_CTRL)) {
        // Alt+Enter belongs to the window, not to the program.
        translator_.swallowText = true;
        if (event.key.repeat) return;
        SetFullscreen(!fullscreen_);
        return;
      }
      break;
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      break;
    default:
      return;
  }
  // With redirected input the keys are the file's; the window's are not used.
  if (redirected_) return;
  const int before = keys_.count;
  const unsigned lostBefore = keys_.lost;
  translator_.Feed(event, keys_);
  // A key lost to a full type-ahead buffer beeps, as on the PC.
  if (keys_.lost != lostBefore) Bell();
  if constexpr (TRACING)
    for (int i = before; i < keys_.count; ++i)
      std::fprintf(stderr, "nus-sdl key %lld n=%u\n", TraceMicros(), ++keysArrived_);
}

void SdlHost::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    maximizedBefore_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    // A request for full screen is the window manager's to carry out. With
    // none running (a kiosk started with the program alone) SDL would take
    // the window for a full-screen one of the display's size while it stays
    // as it is, and the picture would be drawn off-centre and cut off.
    coveredByHost_ = !WindowManagerRunning(window_);
    if (coveredByHost_) {
      SDL_Rect display{};
      if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
      SDL_RaiseWindow(window_);
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  } else if (coveredByHost_) {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // Window managers (openbox among them) drop the maximised state on the
    // way into full screen, and SDL then asks for it to be dropped on the way
    // back: a maximised window would come back at its size before that.
    if (maximizedBefore_) SDL_MaximizeWindow(window_);
  }
  fullscreen_ = on;
  presenter_.RedrawWhole();
}

// Covering the screen itself, the host is the only one to see that the
// screen's size changed (xrandr, a monitor plugged in): it looks twice a
// second, and covers the new size.
void SdlHost::FollowScreenSize() {
  const Uint64 now = SDL_GetTicks64();
  if (now - screenCheckedMs_ < 500) return;
  screenCheckedMs_ = now;
  int width = 0, height = 0, shownWidth = 0, shownHeight = 0;
  if (!CurrentScreenSize(window_, width, height)) return;
  SDL_GetWindowSize(window_, &shownWidth, &shownHeight);
  if (width == shownWidth && height == shownHeight) return;
  SDL_SetWindowPosition(window_, 0, 0);
  SDL_SetWindowSize(window_, width, height);
  presenter_.RedrawWhole();
}

void SdlHost::ShowFrame() {
  if (wayland_) {
    // Both buffers still in the compositor's hands: the frame stays due.
    if (!ShowOnWayland(*wayland_, window_, presenter_, options_.integer)) return;
    if constexpr (TRACING)
      std::fprintf(stderr, "nus-sdl frame %lld keys=%u\n", TraceMicros(), keysInSurface_);
    return;
  }
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  // 32-bit words whose bytes in memory are B, G, R, (A) or R, G, B, (A) take
  // the scaled pixels directly; X's framebuffers are the first.
  const Uint32 format = target->format->format;
  const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
  const bool bgra = format == (little ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_BGRA8888) ||
                    format == (little ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_BGRX8888);
  const bool rgba = format == SDL_PIXELFORMAT_RGBA32 ||
                    format == (little ? SDL_PIXELFORMAT_BGR888 : SDL_PIXELFORMAT_RGBX8888);
  FitRect written{0, 0, 0, 0};
  if (bgra || rgba) {
    if (SDL_LockSurface(target) != 0) return;
    written = presenter_.ShowInto({static_cast<uint8_t*>(target->pixels), target->w, target->h,
                                   target->pitch, bgra ? FitBytes::Bgra : FitBytes::Rgba},
                                  options_.integer);
    SDL_UnlockSurface(target);
  } else {
    if (!staging_ || staging_->w != target->w || staging_->h != target->h) {
      if (staging_) SDL_FreeSurface(staging_);
      staging_ =
          SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGBA32);
      if (!staging_) return;
      presenter_.RedrawWhole();
    }
    written = presenter_.ShowInto({static_cast<uint8_t*>(staging_->pixels), staging_->w,
                                   staging_->h, staging_->pitch, FitBytes::Rgba},
                                  options_.integer);
    SDL_Rect from{written.x, written.y, written.width, written.height};
    if (written.width > 0) SDL_BlitSurface(staging_, &from, target, &from);
  }
  if (written.width > 0) {
    const SDL_Rect rect{written.x, written.y, written.width, written.height};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
  if constexpr (TRACING)
    std::fprintf(stderr, "nus-sdl frame %lld keys=%u\n", TraceMicros(), keysInSurface_);
}

void SdlHost::Bell() {
  if (options_.mute) return;
  StartSound();
  RingBell();
}

}  // namespace

// A Wayland socket named relative to XDG_RUNTIME_DIR cannot be found without
// it, and libwayland would say so itself in English on standard error: the
// reason, in the program's words, or empty.
static std::string WaylandLacksItsFolder(const char* variable) {
  if (!variable || std::strcmp(variable, "WAYLAND_DISPLAY") != 0) return {};
  const char* display = std::getenv(variable);
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (!display || display[0] == '/' || (folder && folder[0] == '/')) return {};
  return "non si trova: XDG_RUNTIME_DIR non è impostata o non è un percorso assoluto";
}

// SDL's video started. On Wayland the window decoration library says in
// English, on standard error, that it found no plugin and draws no title bar
// (the plugin is a package of its own); what matters of a failure is in
// SDL's error, which the caller gives in the program's words.
static bool StartVideoQuietly(const char* driver) {
  if (std::strcmp(driver, "wayland") != 0) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const int saved = SendErrorNowhere();
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (saved >= 0) BringErrorBack(saved);
  return started;
}

// SDL_VIDEODRIVER, the drivers SDL is to try in turn, comma-separated. When
// it names Wayland and the compositor there cannot be used, the others are
// tried without it; false, with the reason, when it names no other.
static bool PassOverSeatlessWayland(std::string& whyNot) {
  const std::string asked = std::getenv("SDL_VIDEODRIVER");
  std::string others;
  bool wayland = false;
  for (size_t start = 0; start <= asked.size();) {
    size_t end = asked.find(',', start);
    if (end == std::string::npos) end = asked.size();
    const std::string_view name = std::string_view(asked).substr(start, end - start);
    if (name.size() == 7 && SDL_strncasecmp(name.data(), "wayland", 7) == 0) {
      wayland = true;
    } else if (!name.empty()) {
      if (!others.empty()) others.push_back(',');
      others.append(name);
    }
    start = end + 1;
  }
  if (!wayland) return true;
  const std::string unusable = WaylandLacksASeat();
  if (unusable.empty()) return true;
  if (others.empty()) {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    whyNot = "il compositore Wayland WAYLAND_DISPLAY=";
    whyNot += EscapedText(display ? display : "", 60);
    whyNot += ' ';
    whyNot += unusable;
    return false;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, others.c_str(), SDL_HINT_OVERRIDE);
  return true;
}

bool WindowCanOpen(std::string& whyNot) {
  const auto desktops = Desktops();
  if (std::none_of(desktops.begin(), desktops.end(), DesktopNamed)) {
    whyNot = "né DISPLAY né WAYLAND_DISPLAY sono impostate";
    return false;
  }
  // Ctrl+C in the terminal that started the program stays the terminal's; the
  // window's own close button is the only way SDL asks the program to end.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The window on the X screen DISPLAY names, not the first (sdl_x11.h).
  KeepToTheNamedXScreen();
  // SDL would wait on a session bus that does not answer for ever (see
  // session_bus.h); the window does without it.
  if (LookAtSessionBus(SESSION_BUS_WAIT_MS) == SessionBus::Silent) TurnAwayFromSessionBus();
  if (EnvSet("SDL_VIDEODRIVER")) {
    // The user's own choice of driver, tried as SDL tries it; but SDL would
    // crash on a Wayland compositor without a seat.
    if (!PassOverSeatlessWayland(whyNot)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      whyNot = std::string("SDL: ") + EscapedText(SDL_GetError(), 200);
      SDL_Quit();
      return false;
    }
  } else {
    // Only the desktops the environment names (sdl_desktops.h). Left to
    // itself SDL would go on to a driver without a desktop, and the reason
    // there is no window (a display that does not answer) would be lost.
    bool started = false;
    for (const Desktop& desktop : desktops) {
      if (!DesktopNamed(desktop)) continue;
      const std::string named = desktop.variable
                                    ? " " + std::string(desktop.variable) + "=" +
                                          EscapedText(std::getenv(desktop.variable), 60)
                                    : std::string();
      if (!whyNot.empty()) whyNot += "; ";
      const std::string lacking = WaylandLacksItsFolder(desktop.variable);
      if (!lacking.empty()) {
        whyNot += std::string(desktop.name) + named + " " + lacking;
        continue;
      }
      if (std::strcmp(desktop.driver, "wayland") == 0) {
        const std::string unusable = WaylandLacksASeat();
        if (!unusable.empty()) {
          whyNot += std::string(desktop.name) + named + " " + unusable;
          continue;
        }
      }
      // Over an SDL_VIDEODRIVER left empty, which SDL would read as "any".
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, desktop.driver, SDL_HINT_OVERRIDE);
      if (StartVideoQuietly(desktop.driver)) {
        started = true;
        break;
      }
      whyNot += std::string(desktop.name) + named +
                " non risponde (SDL: " + EscapedText(SDL_GetError(), 200) + ")";
    }
    if (!started) {
      SDL_Quit();
      return false;
    }
  }
  // Dummy, offscreen and KMS/DRM drivers have no desktop to show a window on.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!IsDesktopDriver(driver)) {
    whyNot = "il driver video \"" + EscapedText(driver ? driver : "", 60) +
             "\" di SDL non apre finestre su un desktop";
    SDL_Quit();
    return false;
  }
  // X11 (and Windows, through GDI) has a window framebuffer of its own that
  // takes rectangle updates; SDL would otherwise put an OpenGL texture behind
  // the window, which on a machine without a graphics card means a software
  // renderer costing a hundred megabytes and a core. Wayland has no such
  // framebuffer: there the host brings its own (sdl_wayland.h).
  if (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "windows") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ReportBrokenXConnection();
  }
  return true;
}

std::unique_ptr<Host> MakeSdlHost(const HostOptions& options, ReportHostMaker makeReport) {
  return std::make_unique<SdlHost>(options, makeReport);
}

}  // namespace nus
