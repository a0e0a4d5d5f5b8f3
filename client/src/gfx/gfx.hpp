// The art store: loaded once at start-up, asked by everything that draws. Main thread only. Without art, every lookup
// answers nothing and the callers draw plain shapes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "client/src/gfx/atlas.hpp"
#include "client/src/gfx/draw.hpp"

namespace client::gfx {

enum class GraphicsMode : std::uint8_t { Simple, Fancy };
constexpr std::string_view name_of(GraphicsMode mode) { return mode == GraphicsMode::Simple ? "Simple" : "Fancy"; }

// Needs the window. Answers the mode in force: fancy unless simple was asked for or there is no usable art.
GraphicsMode init(const std::optional<std::string>& assets, std::optional<GraphicsMode> wanted);
// Before the window closes.
void unload();

bool has_art();
bool has_atlas(std::string_view name);

// Pictures by file stem; they stay valid until `unload`.
std::optional<Picture> portrait(std::string_view key);
std::optional<Picture> prop(std::string_view name);
std::optional<Picture> menu_picture(std::string_view name);
// The menu's looping backdrop, in order.
std::span<const OwnedTexture> menu_frames();

// To draw one: `draw_picture(atlas_frame("ui_dom", "panel"), box)`.
std::optional<Picture> atlas_frame(std::string_view atlas, std::string_view frame);
// Fills `area` with copies of the frame at its own size, cut at the right and the bottom; says whether it drew.
bool tile_atlas_frame(std::string_view atlas, std::string_view frame, Rect area, Color tint);

// The frame of an animation at a time, or at a progress from 0 to 1.
std::optional<Picture> sprite_frame(std::string_view animation, double time_ms);
std::optional<Picture> sprite_frame_at_progress(std::string_view animation, double progress);

// A run of frames inside an animation.
struct FrameWindow {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::optional<double> loop_fps;  // none: plays once at the animation's own rate, then holds
};
// A window that does not fit plays the whole animation instead.
std::optional<Picture> sprite_frame_windowed(std::string_view animation, const FrameWindow& window, double time_ms);

// The art id that a unit's animations are named after. The result may refer to `unit_class`.
std::string_view character_for_unit_stage(std::string_view unit_class, const std::optional<std::string>& form,
                                          std::optional<std::uint8_t> strip_stage);
std::string_view character_for_fighter(const std::optional<std::string>& name, std::string_view role);

enum class PortraitLook : std::uint8_t { Usual, Alternate };
std::string select_portrait_key(std::string_view id, PortraitLook look);

}  // namespace client::gfx
