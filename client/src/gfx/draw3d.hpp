// The drawing layer's 3D side: raylib's modes as scopes, and textured quads and boxes in doubles.
#pragma once

#include <array>

#include "client/src/gfx/draw.hpp"
#include "client/src/view.hpp"

namespace client::gfx {

// A ground point raised to a height.
constexpr Vec3 above(Vec2 ground, double height) { return {ground.x, height, ground.y}; }
constexpr Box box_on(Rect ground, double height) {
  return {above(ground.corner(), 0.0), {ground.right(), height, ground.bottom()}};
}
inline constexpr Vec3 kUp{0.0, 1.0, 0.0};

// Texture coordinates, 0 to 1.
struct UvRect {
  double left = 0.0;
  double top = 0.0;
  double right = 1.0;
  double bottom = 1.0;

  bool operator==(const UvRect&) const = default;
};
// A mirrored picture has its sides swapped.
UvRect uv_of(const Picture& picture);

// Top left, bottom left, bottom right, top right, as the texture lies on them and as seen from the front.
using Quad = std::array<Vec3, 4>;
Quad level_quad(Rect ground, double height);
constexpr Quad quad_around(Vec3 centre, Vec3 half_right, Vec3 half_up) {
  return {centre - half_right + half_up, centre - half_right - half_up, centre + half_right - half_up,
          centre + half_right + half_up};
}

// raylib's own white pixel.
inline constexpr unsigned kNoTexture = 0;

void draw_quad(unsigned texture, const Quad& corners, UvRect uv, Color color);
void draw_plane(Rect ground, Color color);
void draw_cube(const Box& box, Color color);
void draw_cube_wires(const Box& box, Color color);

class Mode3d {
 public:
  explicit Mode3d(const Persp& persp);
  ~Mode3d();
  Mode3d(const Mode3d&) = delete;
  Mode3d& operator=(const Mode3d&) = delete;
};

// While it lives, what is drawn hides nothing that comes later: the order of drawing decides.
class NoDepthWrites {
 public:
  NoDepthWrites();
  ~NoDepthWrites();
  NoDepthWrites(const NoDepthWrites&) = delete;
  NoDepthWrites& operator=(const NoDepthWrites&) = delete;
};

// While it lives, quads show from behind too.
class TwoSided {
 public:
  TwoSided();
  ~TwoSided();
  TwoSided(const TwoSided&) = delete;
  TwoSided& operator=(const TwoSided&) = delete;
};

}  // namespace client::gfx
