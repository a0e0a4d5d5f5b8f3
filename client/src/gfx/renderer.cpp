#include "client/src/gfx/renderer.hpp"

#include <dlfcn.h>

#include <array>

namespace client::gfx {
namespace {

// raylib loads OpenGL but does not tell which renderer it got, so ask the library itself.
#ifdef __APPLE__
constexpr std::array kOpenGlLibraries{"/System/Library/Frameworks/OpenGL.framework/OpenGL"};
#else
constexpr std::array kOpenGlLibraries{"libGL.so.1", "libOpenGL.so.0"};
#endif
constexpr unsigned kRendererString = 0x1F01;  // GL_RENDERER

}  // namespace

std::optional<std::string> renderer_name() {
  using GetString = const unsigned char* (*)(unsigned);
  for (const char* library : kOpenGlLibraries) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) continue;
    const auto get_string = reinterpret_cast<GetString>(dlsym(handle, "glGetString"));
    const unsigned char* name = get_string ? get_string(kRendererString) : nullptr;
    std::optional<std::string> answer;
    if (name) answer = reinterpret_cast<const char*>(name);
    dlclose(handle);
    if (answer) return answer;
  }
  return std::nullopt;
}

bool is_software_renderer(std::string_view name) {
  for (const std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software Renderer"}) {
    if (name.find(software) != std::string_view::npos) return true;
  }
  return false;
}

bool draws_in_software() {
  static const bool software = is_software_renderer(renderer_name().value_or(""));
  return software;
}

}  // namespace client::gfx
