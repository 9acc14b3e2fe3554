// The stand-in Vulkan loader the window host exports for SDL on Wayland
// must not take the calls meant for a real loader that another library
// brought into the process.
#ifndef NUS_NO_SDL
#include "platform/sdl/sdl_wayland.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace nus {
namespace {

using ProcAddr = void (*)();
using GetProcAddr = ProcAddr (*)(void*, const char*);

TEST(SdlWayland, TheStandInLoaderGivesWayToARealOne) {
#ifndef NUS_FAKE_VULKAN
  GTEST_SKIP() << "built without the host's own Wayland buffers";
#else
  // Taken by address so that the stand-in's part of the host is linked in.
  volatile auto create = &CreateWindowWithoutOpenGl;
  (void)create;
  const auto standIn = reinterpret_cast<GetProcAddr>(dlsym(RTLD_DEFAULT, "vkGetInstanceProcAddr"));
  if (!standIn) GTEST_SKIP() << "no stand-in in this build (a big-endian machine)";
  ASSERT_EQ(dlopen("libvulkan.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr)
      << "a Vulkan loader is already in this test";
  // Alone: what SDL asks for, and nothing more.
  EXPECT_NE(standIn(nullptr, "vkEnumerateInstanceExtensionProperties"), nullptr);
  EXPECT_EQ(standIn(nullptr, "vkCreateInstance"), nullptr);

  void* loader = dlopen(NUS_FAKE_VULKAN, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(loader, nullptr) << dlerror();
  const auto own = reinterpret_cast<ProcAddr>(dlsym(loader, "nus_fake_vk_create_instance"));
  const auto ask = reinterpret_cast<ProcAddr (*)(const char*)>(dlsym(loader, "nus_fake_vk_ask"));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(ask, nullptr);
  // A library calling the loader by name reaches the program's symbol
  // first; the answer must still be the loader's.
  EXPECT_EQ(ask("vkCreateInstance"), own);
  EXPECT_EQ(standIn(nullptr, "vkCreateInstance"), own);
  dlclose(loader);

  EXPECT_EQ(standIn(nullptr, "vkCreateInstance"), nullptr);
#endif
}

}  // namespace
}  // namespace nus
#endif
