// What both city themes are built from: wall faces, shaded boxes, light pools and a layout kept between frames.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/src/gfx/draw3d.hpp"
#include "client/src/scenes/battle/environment/light_map.hpp"
#include "client/src/scenes/battle/environment/scatter.hpp"

namespace client::scenes::battle {

inline constexpr Color kWarmWhite = gfx::rgb(255, 242, 216);
inline constexpr std::array kNeonPalette{gfx::rgb(40, 232, 255), gfx::rgb(255, 46, 166), gfx::rgb(182, 255, 30),
                                         gfx::rgb(255, 138, 26), gfx::rgb(26, 168, 220), gfx::rgb(255, 62, 58)};
inline constexpr std::array kSpillPalette{gfx::rgb(255, 47, 122), gfx::rgb(61, 232, 255), gfx::rgb(255, 207, 51),
                                          gfx::rgb(157, 92, 255), gfx::rgb(77, 255, 158)};
// What distant things fade into.
inline constexpr Color kNightHorizon = gfx::rgb(42, 20, 56);
inline constexpr Color kDuskHorizon = gfx::rgb(140, 78, 80);
// World units after which a strip of signs or screens repeats.
inline constexpr double kSignRepeat = 150.0;

// Sizes come from the server, and the dressing loops over them.
bool is_dressable(Rect place);

Color hazed(Color color, Color horizon, double haze);

constexpr Rect ground_of(const Box& box) {
  return {box.min.x, box.min.z, box.max.x - box.min.x, box.max.z - box.min.z};
}
constexpr Box box_between(Rect ground, double bottom, double top) {
  return {gfx::above(ground.corner(), bottom), {ground.right(), top, ground.bottom()}};
}

// The front looks toward +z, where the default camera stands.
enum class Face : std::uint8_t { Back, Front, West, East };
inline constexpr std::array kFaces{Face::Back, Face::Front, Face::West, Face::East};

// One side of a box as seen from outside, standing `offset` off the wall.
gfx::Quad face_of(const Box& box, Face face, double offset = 0.0);
double face_width(const Box& box, Face face);
// An upright rectangle that looks toward +z.
gfx::Quad front_quad(double left, double right, double bottom, double top, double z);

struct BoxShading {
  double top = 1.0;
  double front_and_back = 1.0;
  double sides = 1.0;
};
// The top and the four sides; the texture repeats every `tile` units across and down.
void draw_faces(unsigned texture, const Box& box, Vec2 tile, BoxShading shading, Color color);

// A ground plane whose texture repeats every `tile` units.
void draw_ground(unsigned texture, Rect ground, double level, double tile, Color tint);

// While it lives, what is drawn adds its light and hides nothing. Its pools of light go down together when it ends.
class Lights {
 public:
  static constexpr double kLevel = 0.9;

  explicit Lights(double level = kLevel);
  ~Lights();
  Lights(const Lights&) = delete;
  Lights& operator=(const Lights&) = delete;

  void pool(Vec2 centre, double radius, Color color);

 private:
  double level_;
  gfx::NoDepthWrites no_depth_writes_;
  std::vector<LightPool> pools_;
};

// Keeps the layout of the last bounds asked for; fractions of a unit make no difference.
template <class Piece>
class KeptLayout {
 public:
  explicit KeptLayout(std::vector<Piece> (*lay_out)(Rect)) : lay_out_(lay_out) {}

  const std::vector<Piece>& of(Rect bounds) {
    const std::array key{scatter_key(bounds.x), scatter_key(bounds.y), scatter_key(bounds.right()),
                         scatter_key(bounds.bottom())};
    if (key_ != key) pieces_ = lay_out_(bounds);
    key_ = key;
    return pieces_;
  }

 private:
  std::vector<Piece> (*lay_out_)(Rect);
  std::optional<std::array<std::uint64_t, 4>> key_;
  std::vector<Piece> pieces_;
};

// The tallest of the pieces that `qualifies`, stand behind the arena and keep `margin` of its width from its ends.
template <class Piece>
const Piece* tallest_behind(const std::vector<Piece>& pieces, Rect bounds, double margin, auto qualifies) {
  const Piece* tallest = nullptr;
  for (const Piece& piece : pieces) {
    const double centre = piece.ground.centre().x;
    if (!qualifies(piece) || piece.ground.y >= bounds.y) continue;
    if (centre < bounds.x + margin * bounds.width || centre > bounds.right() - margin * bounds.width) continue;
    if (!tallest || piece.height > tallest->height) tallest = &piece;
  }
  return tallest;
}

}  // namespace client::scenes::battle
