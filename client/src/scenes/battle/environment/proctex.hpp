// The named textures of the 3D views: painted on first use, or loaded from a PNG that overrides them. Main thread only.
#pragma once

#include <raylib.h>

#include <optional>
#include <string_view>

namespace client::scenes::battle::proctex {

// None for a name with neither a recipe nor an override file. Each name is built once, even when that fails.
std::optional<Texture2D> texture(std::string_view name);
// For flat-coloured quads: "white", or else no texture.
unsigned white();
// Before the window closes.
void unload_all();

}  // namespace client::scenes::battle::proctex
