#include "client/src/gfx/renderer.hpp"

#include <dlfcn.h>
#include <raylib.h>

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
constexpr unsigned kMaxTextureSize = 0x0D33;  // GL_MAX_TEXTURE_SIZE

// Asks each library in turn, through its function of that name, until one answers.
template <class Function, class Ask>
auto ask_opengl(const char* name, const Ask& ask) -> decltype(ask(Function{})) {
  for (const char* library : kOpenGlLibraries) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) continue;
    const auto function = reinterpret_cast<Function>(dlsym(handle, name));
    auto answer = function ? ask(function) : std::nullopt;
    dlclose(handle);
    if (answer) return answer;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> renderer_name() {
  using GetString = const unsigned char* (*)(unsigned);
  return ask_opengl<GetString>("glGetString", [](GetString get_string) -> std::optional<std::string> {
    const unsigned char* name = get_string(kRendererString);
    if (!name) return std::nullopt;
    return reinterpret_cast<const char*>(name);
  });
}

std::optional<int> largest_texture_side() {
  // Without a window there is no graphics context to ask.
  if (!IsWindowReady()) return std::nullopt;
  using GetIntegers = void (*)(unsigned, int*);
  return ask_opengl<GetIntegers>("glGetIntegerv", [](GetIntegers get_integers) -> std::optional<int> {
    int side = 0;
    get_integers(kMaxTextureSize, &side);
    return side > 0 ? std::optional(side) : std::nullopt;
  });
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
