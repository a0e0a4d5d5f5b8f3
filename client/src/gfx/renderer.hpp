// What draws our pixels: a graphics card, or the processor through a software rasteriser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace client::gfx {

// The driver's name for its renderer, once a window is open; nothing when it cannot be asked.
std::optional<std::string> renderer_name();

// The longest side of a texture that the driver takes, asked at each call; nothing without a window.
std::optional<int> largest_texture_side();

// Mesa's llvmpipe and softpipe, Google's SwiftShader and Apple's software renderer.
bool is_software_renderer(std::string_view name);

// Once a window is open; decided at the first call.
bool draws_in_software();

}  // namespace client::gfx
