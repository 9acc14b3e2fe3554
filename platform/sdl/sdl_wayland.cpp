// The picture on Wayland in shared memory (see sdl_wayland.h).
//
// The window's own surface is SDL's, and SDL 2.26 adds damage of the whole
// surface to it after every frame the compositor shows (a frame callback it
// keeps for OpenGL's sake), so a picture put there would be composited
// whole every time the flashing address changes. The picture therefore goes
// on a sub-surface of the window's, of its own, committed on its own
// (desynchronised), with damage of only what changed; the window's surface
// is given one black buffer of its size, which the compositor never reads
// under the opaque picture and which this process never touches, so that
// it maps, takes the pointer as usual and has the size SDL gave it.
//
// The registry, the shared memory and the buffers live on an event queue of
// their own: SDL's event pump reads the connection, and the buffers'
// release events wait on that queue until ShowOnWayland dispatches them, so
// SDL never calls into this file.
#include "platform/sdl/sdl_wayland.h"

#include <SDL.h>

#if NUS_SDL_WAYLAND && SDL_BYTEORDER == SDL_LIL_ENDIAN
#define NUS_OWN_WAYLAND_PIXELS 1
#else
#define NUS_OWN_WAYLAND_PIXELS 0
#endif

#if NUS_SDL_WAYLAND
#include <dlfcn.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <SDL_syswm.h>
#include <SDL_vulkan.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#endif

namespace nus {

#if NUS_SDL_WAYLAND
namespace {

// A compositor that took the connection and has not answered in this long
// is taken for one that never will.
constexpr int ANSWER_WAIT_MS = 2000;

// Waits for the compositor to have answered every request sent so far on
// `queue` (null: the default queue), at most the given milliseconds; false
// when it has not, or the connection broke.
bool RoundTrip(wl_display* display, wl_event_queue* queue, int milliseconds) {
  wl_display* wrapper = display;
  if (queue) {
    wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (!wrapper) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  }
  bool done = false;
  wl_callback* sync = wl_display_sync(wrapper);
  if (queue) wl_proxy_wrapper_destroy(wrapper);
  if (!sync) return false;
  static const wl_callback_listener listener = {
      [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(sync, &listener, &done);
  const int fd = wl_display_get_fd(display);
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(milliseconds);
  bool broken = false;
  while (!done && !broken) {
    const int dispatchedBefore =
        queue ? wl_display_dispatch_queue_pending(display, queue) : wl_display_dispatch_pending(display);
    if (dispatchedBefore < 0) break;
    if (done) break;
    const int prepared =
        queue ? wl_display_prepare_read_queue(display, queue) : wl_display_prepare_read(display);
    if (prepared != 0) continue;  // events came in meanwhile: dispatched above
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display);
      broken = true;
      break;
    }
    const Uint64 now = SDL_GetTicks64();
    if (now >= deadline) {
      wl_display_cancel_read(display);
      break;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(deadline - now));
    if (ready <= 0) {
      wl_display_cancel_read(display);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) broken = true;
      continue;
    }
    if (wl_display_read_events(display) < 0) broken = true;
  }
  wl_callback_destroy(sync);
  return done;
}

// The globals of a registry that matter here.
struct Globals {
  bool seat = false;
  wl_compositor* compositor = nullptr;
  uint32_t compositorVersion = 0;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  bool bind = false;  // bind them (else only look at the seat)
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  auto& globals = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0) globals.seat = true;
  if (!globals.bind) return;
  if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !globals.compositor) {
    // Version 4 brings damage in buffer pixels.
    globals.compositorVersion = std::min<uint32_t>(version, 4);
    globals.compositor = static_cast<wl_compositor*>(
        wl_registry_bind(registry, name, &wl_compositor_interface, globals.compositorVersion));
  } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0 &&
             !globals.subcompositor) {
    globals.subcompositor = static_cast<wl_subcompositor*>(
        wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !globals.shm) {
    globals.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  }
}

void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener REGISTRY_LISTENER = {OnGlobal, OnGlobalRemoved};

}  // namespace
#endif

std::string WaylandLacksASeat() {
#if NUS_SDL_WAYLAND
  // A connection handed down by the parent can be taken once only, and SDL
  // is to have it.
  if (std::getenv("WAYLAND_SOCKET")) return {};
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return {};
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  bool answered = false;
  if (registry) {
    wl_registry_add_listener(registry, &REGISTRY_LISTENER, &globals);
    answered = RoundTrip(display, nullptr, ANSWER_WAIT_MS);
    wl_registry_destroy(registry);
  }
  wl_display_disconnect(display);
  if (!answered) return "non risponde";
  return globals.seat ? std::string() : "non offre una tastiera (nessun wl_seat)";
#else
  return {};
#endif
}

#if NUS_OWN_WAYLAND_PIXELS

namespace {

// A rectangle of buffer pixels, as corners; empty when x0 >= x1.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  void Add(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (Empty()) {
      *this = {x, y, x + width, y + height};
      return;
    }
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x + width);
    y1 = std::max(y1, y + height);
  }
};

// One of the two buffers the picture takes turns in.
struct Frame {
  wl_buffer* buffer = nullptr;
  uint8_t* pixels = nullptr;
  bool busy = false;  // the compositor has it and may still read it
  // What the picture on view holds that this buffer does not yet.
  Box stale;
};

void OnRelease(void* data, wl_buffer*) { static_cast<Frame*>(data)->busy = false; }
const wl_buffer_listener RELEASE_LISTENER = {OnRelease};

}  // namespace

struct WaylandPixels {
  wl_display* display = nullptr;
  wl_surface* window = nullptr;  // SDL's
  wl_event_queue* queue = nullptr;
  wl_registry* registry = nullptr;
  Globals globals;
  wl_surface* picture = nullptr;  // the sub-surface's
  wl_subsurface* subsurface = nullptr;

  // The buffers of the current size: the window's black one, then the two
  // frames, in one piece of shared memory.
  int width = 0, height = 0;
  int fd = -1;
  uint8_t* memory = nullptr;
  size_t memorySize = 0;
  wl_buffer* black = nullptr;
  Frame frames[2];
  int last = -1;  // the frame on view, -1 before the first of this size

  void DropBuffers() {
    for (Frame& frame : frames) {
      if (frame.buffer) wl_buffer_destroy(frame.buffer);
      frame = Frame{};
    }
    if (black) wl_buffer_destroy(black);
    black = nullptr;
    if (memory) munmap(memory, memorySize);
    memory = nullptr;
    if (fd >= 0) close(fd);
    fd = -1;
    width = height = 0;
    last = -1;
  }

  ~WaylandPixels() {
    // The buffers may still be in the compositor's hands: destroyed as they
    // are, their memory is only let go, never written again.
    DropBuffers();
    if (subsurface) wl_subsurface_destroy(subsurface);
    if (picture) wl_surface_destroy(picture);
    if (globals.shm) wl_shm_destroy(globals.shm);
    if (globals.subcompositor) wl_subcompositor_destroy(globals.subcompositor);
    if (globals.compositor) wl_compositor_destroy(globals.compositor);
    if (registry) wl_registry_destroy(registry);
    if (display) wl_display_flush(display);
    if (queue) wl_event_queue_destroy(queue);
  }

  // Buffers of the given size, the window's black one on view; false when
  // the shared memory could not be had.
  bool MakeBuffers(int w, int h);
};

bool WaylandPixels::MakeBuffers(int w, int h) {
  DropBuffers();
  const int stride = w * 4;
  const size_t one = static_cast<size_t>(stride) * static_cast<size_t>(h);
  if (one > static_cast<size_t>(INT32_MAX) / 3) return false;
  fd = memfd_create("nusteligon-window", MFD_CLOEXEC);
  if (fd < 0) return false;
  memorySize = one * 3;
  if (ftruncate(fd, static_cast<off_t>(memorySize)) != 0) {
    DropBuffers();
    return false;
  }
  void* mapped = mmap(nullptr, memorySize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    DropBuffers();
    return false;
  }
  memory = static_cast<uint8_t*>(mapped);
  wl_shm_pool* pool = wl_shm_create_pool(globals.shm, fd, static_cast<int32_t>(memorySize));
  // XRGB8888: each pixel a little-endian word, so B, G, R, X in memory. The
  // black buffer's pages are never touched here: zeros are black.
  black = wl_shm_pool_create_buffer(pool, 0, w, h, stride, WL_SHM_FORMAT_XRGB8888);
  for (int i = 0; i < 2; ++i) {
    Frame& frame = frames[i];
    const size_t offset = one * static_cast<size_t>(i + 1);
    frame.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(offset), w, h, stride,
                                             WL_SHM_FORMAT_XRGB8888);
    frame.pixels = memory + offset;
    wl_buffer_add_listener(frame.buffer, &RELEASE_LISTENER, &frame);
  }
  wl_shm_pool_destroy(pool);
  width = w;
  height = h;

  // The picture covers the window, opaque, and leaves the pointer to it.
  if (wl_region* opaque = wl_compositor_create_region(globals.compositor)) {
    wl_region_add(opaque, 0, 0, w, h);
    wl_surface_set_opaque_region(picture, opaque);
    wl_region_destroy(opaque);
  }
  // The window's surface takes its black buffer; its commit also puts the
  // sub-surface in place the first time.
  wl_surface_attach(window, black, 0, 0);
  wl_surface_damage(window, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(window);
  return true;
}

void WaylandPixelsDeleter::operator()(WaylandPixels* pixels) const { delete pixels; }

WaylandPixelsPtr OpenWaylandPixels(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  WaylandPixelsPtr pixels(new WaylandPixels);
  WaylandPixels& p = *pixels;
  p.display = info.info.wl.display;
  p.window = info.info.wl.surface;
  if (!p.display || !p.window) return nullptr;
  p.queue = wl_display_create_queue(p.display);
  if (!p.queue) return nullptr;
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(p.display));
  if (!wrapper) return nullptr;
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), p.queue);
  p.registry = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  if (!p.registry) return nullptr;
  p.globals.bind = true;
  wl_registry_add_listener(p.registry, &REGISTRY_LISTENER, &p.globals);
  if (!RoundTrip(p.display, p.queue, ANSWER_WAIT_MS)) return nullptr;
  if (!p.globals.compositor || !p.globals.subcompositor || !p.globals.shm) return nullptr;

  p.picture = wl_compositor_create_surface(p.globals.compositor);
  if (!p.picture) return nullptr;
  p.subsurface = wl_subcompositor_get_subsurface(p.globals.subcompositor, p.picture, p.window);
  if (!p.subsurface) return nullptr;
  wl_subsurface_set_position(p.subsurface, 0, 0);
  wl_subsurface_set_desync(p.subsurface);
  if (wl_region* none = wl_compositor_create_region(p.globals.compositor)) {
    wl_surface_set_input_region(p.picture, none);
    wl_region_destroy(none);
  }
  wl_display_flush(p.display);
  // A window made as usual is an OpenGL one (see CreateWindowWithoutOpenGl)
  // whose surface nothing draws in: EGL is let go of (LLVM, once loaded,
  // stays), and SDL's closing of the window then finds nothing to undo.
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) SDL_GL_UnloadLibrary();
  return pixels;
}

// The stand-in for the Vulkan loader (see sdl_wayland.h), found by SDL in
// this program itself: its loader's "library" is the empty name, which the
// dynamic linker takes for the program (the build exports this one symbol).
// SDL asks it only for the instance extensions, to see that a window could
// have a Vulkan surface; it would ask for more only if the program made one.
//
// The program's symbol comes first for every library in the process that
// calls vkGetInstanceProcAddr by name, so a real loader brought in by one of
// them (an OpenGL driver drawing through Vulkan, say) would lose every call
// to the stand-in: while a real loader is loaded, the calls are its.
namespace {
using GetProcAddr = void (*(*)(void*, const char*))();
GetProcAddr RealVulkanLoader() {
  void* loader = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (!loader) return nullptr;
  // Looked up in the loader's own scope, which the program is not in.
  auto real = reinterpret_cast<GetProcAddr>(dlsym(loader, "vkGetInstanceProcAddr"));
  // Whoever calls the loader holds it loaded; this look took a reference
  // of its own, given back at once.
  dlclose(loader);
  return real;
}

struct VulkanExtension {  // VkExtensionProperties
  char extensionName[256];
  uint32_t specVersion;
};
int32_t EnumerateInstanceExtensions(const char*, uint32_t* count, VulkanExtension* out) {
  static const char* const NAMES[] = {"VK_KHR_surface", "VK_KHR_wayland_surface"};
  constexpr uint32_t N = 2;
  if (!out) {
    *count = N;
    return 0;  // VK_SUCCESS
  }
  const uint32_t given = std::min(*count, N);
  for (uint32_t i = 0; i < given; ++i) {
    std::memset(&out[i], 0, sizeof out[i]);
    std::strncpy(out[i].extensionName, NAMES[i], sizeof out[i].extensionName - 1);
    out[i].specVersion = 1;
  }
  *count = given;
  return given < N ? 5 : 0;  // VK_INCOMPLETE
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void (*vkGetInstanceProcAddr(void* instance,
                                                                             const char* name))() {
  if (const GetProcAddr real = RealVulkanLoader()) return real(instance, name);
  if (!instance && name && std::strcmp(name, "vkEnumerateInstanceExtensionProperties") == 0)
    return reinterpret_cast<void (*)()>(&EnumerateInstanceExtensions);
  return nullptr;
}

SDL_Window* CreateWindowWithoutOpenGl(const char* title, int x, int y, int width, int height,
                                      unsigned flags) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "wayland") != 0) return nullptr;
  if (SDL_Vulkan_LoadLibrary("") != 0) return nullptr;
  SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_VULKAN);
  SDL_Vulkan_UnloadLibrary();  // the window holds it as long as it needs it
  return window;
}

void CommitWaylandWindow(WaylandPixels& p) {
  if (!p.black) return;  // not on view before its first frame
  wl_surface_commit(p.window);
  wl_display_flush(p.display);
}

bool ShowOnWayland(WaylandPixels& p, SDL_Window* window, Presenter& presenter,
                   bool wholeNumbersOnly) {
  // The releases SDL's pump has read since.
  wl_display_dispatch_queue_pending(p.display, p.queue);
  // The window's size in its surface's units, which are the buffers' pixels:
  // SDL leaves the buffer scale at 1 for a window that does not ask for high
  // resolution, and a compositor on a scaled output scales it as it would
  // SDL's own.
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  if (w != p.width || h != p.height) {
    if (!p.MakeBuffers(w, h)) return false;
    presenter.RedrawWhole();
  }
  // The frame on view if the compositor has already let it go (no copy
  // then), else the other one if it is free.
  int use = -1;
  if (p.last >= 0 && !p.frames[p.last].busy)
    use = p.last;
  else
    for (int i = 0; i < 2 && use < 0; ++i)
      if (!p.frames[i].busy) use = i;
  if (use < 0) return false;
  Frame& frame = p.frames[use];
  Frame& other = p.frames[1 - use];
  const int stride = p.width * 4;
  if (p.last < 0) {
    presenter.RedrawWhole();  // nothing of this size on view yet
  } else if (use != p.last && !frame.stale.Empty()) {
    // What the other buffer took since this one was on view: the presenter
    // writes only what changed since the picture last shown.
    const Box& s = frame.stale;
    const size_t bytes = static_cast<size_t>(s.x1 - s.x0) * 4;
    for (int y = s.y0; y < s.y1; ++y) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(stride) +
                        static_cast<size_t>(s.x0) * 4;
      std::memcpy(frame.pixels + at, other.pixels + at, bytes);
    }
  }
  frame.stale = {};
  const FitRect written = presenter.ShowInto(
      {frame.pixels, p.width, p.height, stride, FitBytes::Bgra}, wholeNumbersOnly);
  other.stale.Add(written.x, written.y, written.width, written.height);
  if (written.width <= 0 || written.height <= 0) return true;
  wl_surface_attach(p.picture, frame.buffer, 0, 0);
  if (p.globals.compositorVersion >= 4)
    wl_surface_damage_buffer(p.picture, written.x, written.y, written.width, written.height);
  else
    wl_surface_damage(p.picture, written.x, written.y, written.width, written.height);
  wl_surface_commit(p.picture);
  frame.busy = true;
  p.last = use;
  wl_display_flush(p.display);
  return true;
}

#else

SDL_Window* CreateWindowWithoutOpenGl(const char* title, int x, int y, int width, int height,
                                      unsigned flags) {
  (void)title, (void)x, (void)y, (void)width, (void)height, (void)flags;
  return nullptr;
}
struct WaylandPixels {};
void CommitWaylandWindow(WaylandPixels& pixels) { (void)pixels; }
void WaylandPixelsDeleter::operator()(WaylandPixels* pixels) const { delete pixels; }
WaylandPixelsPtr OpenWaylandPixels(SDL_Window* window) {
  (void)window;
  return nullptr;
}
bool ShowOnWayland(WaylandPixels& pixels, SDL_Window* window, Presenter& presenter,
                   bool wholeNumbersOnly) {
  (void)pixels;
  (void)window;
  (void)presenter;
  (void)wholeNumbersOnly;
  return false;
}

#endif

}  // namespace nus
