// A small asset folder, painted from scratch, that has a picture for everything the client can show and a sound for
// everything it can play.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "client/src/gfx/color.hpp"

namespace client::test {

// Colours that no plain shape has, to tell art by.
inline constexpr Color kSpriteCoat = gfx::rgb(40, 190, 170);  // every character's body
inline constexpr Color kFloorTile = gfx::rgb(92, 74, 58);

// An atlas is one row of square frames, so frame i begins at x = i * kFrameSide.
inline constexpr int kFrameSide = 32;
// Every generated animation has this many frames.
inline constexpr int kAnimationFrames = 8;

// A figure looks to the right and an arrow points there. The flat look is what the loader takes for a placeholder.
enum class Look : std::uint8_t { Figure, Burst, Tile, Panel, Arrow, Flat };

// The frames `name`_0 and on.
std::vector<std::string> animation(std::string_view name, int frames = kAnimationFrames);
void write_atlas(const std::filesystem::path& root, std::string_view name, const std::vector<std::string>& frames,
                 Look look);
void write_picture(const std::filesystem::path& file, int width, int height, Look look);
// A PNG file's first bytes, which declare its size, and no pixels.
std::string png_header(std::uint32_t width, std::uint32_t height);

// Neither needs a window or an audio device. `root` is what `--assets` takes; sounds go into its folder "audio".
void write_art(const std::filesystem::path& root);
void write_sounds(const std::filesystem::path& root);

}  // namespace client::test
