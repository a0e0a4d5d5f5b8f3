#include "client/src/scenes/battle/environment/scenery.hpp"

#include <algorithm>

namespace client::scenes::battle {

bool is_dressable(Rect place) {
  constexpr double kLargest = 20'000.0;
  // Much further out, a step along a row would no longer move it on.
  constexpr double kFurthest = 1e9;
  return std::fabs(place.width) <= kLargest && std::fabs(place.height) <= kLargest && std::fabs(place.x) <= kFurthest &&
         std::fabs(place.y) <= kFurthest;
}

Color hazed(Color color, Color horizon, double haze) {
  const auto mix = [&](double near, double far) { return near + (far - near) * haze; };
  return gfx::rgba(mix(color.r, horizon.r), mix(color.g, horizon.g), mix(color.b, horizon.b), color.a);
}

gfx::Quad face_of(const Box& box, Face face, double offset) {
  const auto wall = [&](Vec2 left, Vec2 right) {
    return gfx::Quad{gfx::above(left, box.max.y), gfx::above(left, box.min.y), gfx::above(right, box.min.y),
                     gfx::above(right, box.max.y)};
  };
  const Vec3 low = box.min;
  const Vec3 high = box.max;
  switch (face) {
    case Face::Back: return wall({high.x, low.z - offset}, {low.x, low.z - offset});
    case Face::Front: return wall({low.x, high.z + offset}, {high.x, high.z + offset});
    case Face::West: return wall({low.x - offset, low.z}, {low.x - offset, high.z});
    case Face::East: return wall({high.x + offset, high.z}, {high.x + offset, low.z});
  }
  return {};
}

double face_width(const Box& box, Face face) {
  return face == Face::Back || face == Face::Front ? box.max.x - box.min.x : box.max.z - box.min.z;
}

gfx::Quad front_quad(double left, double right, double bottom, double top, double z) {
  return face_of({{left, bottom, z}, {right, top, z}}, Face::Front);
}

void draw_faces(unsigned texture, const Box& box, Vec2 tile, BoxShading shading, Color color) {
  const Rect ground = ground_of(box);
  gfx::draw_quad(texture, gfx::level_quad(ground, box.max.y), {0, 0, ground.width / tile.x, ground.height / tile.x},
                 gfx::shaded(color, shading.top));
  for (const Face face : kFaces) {
    const double shade = face == Face::Back || face == Face::Front ? shading.front_and_back : shading.sides;
    const gfx::UvRect uv{0, 0, face_width(box, face) / tile.x, (box.max.y - box.min.y) / tile.y};
    gfx::draw_quad(texture, face_of(box, face), uv, gfx::shaded(color, shade));
  }
}

void draw_ground(unsigned texture, Rect ground, double level, double tile, Color tint) {
  // Small cells keep the depth precise enough for the markings just above.
  constexpr double kLargestCell = 400.0;
  const int columns = std::max(saturating_cast<int>(std::ceil(ground.width / kLargestCell)), 1);
  const int rows = std::max(saturating_cast<int>(std::ceil(ground.height / kLargestCell)), 1);
  const Vec2 size{ground.width / columns, ground.height / rows};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Rect cell{column * size.x, row * size.y, size.x, size.y};
      gfx::draw_quad(texture, gfx::level_quad(cell.moved(ground.corner()), level),
                     {cell.x / tile, cell.y / tile, cell.right() / tile, cell.bottom() / tile}, tint);
    }
  }
}

namespace {
// The storage of the last scope, so that a frame allocates nothing.
std::vector<LightPool> spare_pools;
}  // namespace

Lights::Lights(double level) : level_(level) {
  pools_.swap(spare_pools);
  pools_.clear();
  BeginBlendMode(BLEND_ADDITIVE);
}

Lights::~Lights() {
  draw_light_pools(pools_, level_);
  EndBlendMode();
  pools_.swap(spare_pools);
}

void Lights::pool(Vec2 centre, double radius, Color color) { pools_.push_back({centre, radius, color}); }

}  // namespace client::scenes::battle
