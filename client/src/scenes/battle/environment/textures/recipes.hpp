// The painting recipes. Each is a pure function with its own fixed seed, so every run shows the same pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/src/scenes/battle/environment/textures/canvas.hpp"

namespace client::scenes::battle::proctex {

// White, with their shape in the alpha, so that the vertex colour tints them.
Canvas plain_white();
Canvas glow();
Canvas shadow();
Canvas ring();

Canvas asphalt();
Canvas facade();
Canvas sign();
Canvas sign109();
Canvas videoboard();

Canvas akiba_pave();
Canvas akiba_tactile();
Canvas akiba_facade();
Canvas akiba_sign();
Canvas akiba_vsign();
Canvas akiba_hero();
Canvas akiba_crt();
Canvas akiba_train();
Canvas akiba_vending();

inline constexpr Ink kWhiteInk{255, 255, 255};
inline constexpr std::array<Ink, 8> kAkibaPalette{{{40, 232, 255},
                                                   {255, 46, 166},
                                                   {182, 255, 30},
                                                   {255, 138, 26},
                                                   {26, 168, 220},
                                                   {255, 62, 58},
                                                   {255, 214, 40},
                                                   {236, 240, 255}}};

enum class Wrap : std::uint8_t { Clamp, Repeat };
// Whether a file may stand in for the painting, and how it then tiles.
enum class Override : std::uint8_t { Never, Clamped, Mirrored };

struct Recipe {
  std::string_view name;
  Canvas (*paint)();
  Wrap wrap;
  Override file;
};

inline constexpr std::array kRecipes{
    Recipe{"white", plain_white, Wrap::Clamp, Override::Never},
    Recipe{"glow", glow, Wrap::Clamp, Override::Never},
    Recipe{"shadow", shadow, Wrap::Clamp, Override::Never},
    Recipe{"ring", ring, Wrap::Clamp, Override::Never},
    Recipe{"asphalt", asphalt, Wrap::Repeat, Override::Never},
    Recipe{"facade", facade, Wrap::Repeat, Override::Mirrored},
    Recipe{"sign", sign, Wrap::Repeat, Override::Mirrored},
    Recipe{"sign109", sign109, Wrap::Clamp, Override::Clamped},
    Recipe{"videoboard", videoboard, Wrap::Clamp, Override::Clamped},
    Recipe{"akiba_pave", akiba_pave, Wrap::Repeat, Override::Mirrored},
    Recipe{"akiba_tactile", akiba_tactile, Wrap::Repeat, Override::Clamped},
    Recipe{"akiba_facade", akiba_facade, Wrap::Repeat, Override::Mirrored},
    Recipe{"akiba_sign", akiba_sign, Wrap::Repeat, Override::Clamped},
    Recipe{"akiba_vsign", akiba_vsign, Wrap::Clamp, Override::Clamped},
    Recipe{"akiba_hero", akiba_hero, Wrap::Clamp, Override::Clamped},
    Recipe{"akiba_crt", akiba_crt, Wrap::Repeat, Override::Clamped},
    Recipe{"akiba_train", akiba_train, Wrap::Repeat, Override::Clamped},
    Recipe{"akiba_vending", akiba_vending, Wrap::Clamp, Override::Clamped},
};

}  // namespace client::scenes::battle::proctex
