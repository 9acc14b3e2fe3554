// A library named as the Vulkan loader (libvulkan.so.1), for the test of
// the window host's stand-in loader on Wayland (sdl_wayland_test.cpp): it
// answers one name, and asks for names as a library linked to the loader
// does, by the symbol's name, which the dynamic linker looks up in the
// program first.
#include <cstring>

extern "C" {

__attribute__((visibility("default"))) void nus_fake_vk_create_instance() {}

__attribute__((visibility("default"), noinline)) void (*vkGetInstanceProcAddr(void*,
                                                                              const char* name))() {
  if (name && std::strcmp(name, "vkCreateInstance") == 0) return &nus_fake_vk_create_instance;
  return nullptr;
}

__attribute__((visibility("default"))) void (*nus_fake_vk_ask(const char* name))() {
  return vkGetInstanceProcAddr(nullptr, name);
}

}  // extern "C"
