#include "client/src/scenes/battle/render/swing3d.hpp"

#include <algorithm>
#include <vector>

#include "client/src/scenes/battle/environment/proctex.hpp"

namespace client::scenes::battle::swing3d {
namespace {

using namespace gfx;

constexpr double kArcStep = 0.12;  // radians
constexpr int kMostArcSegments = 48;
constexpr int kDiscSegments = 12;

struct Item {
  Shape shape;
  Color color{};
};

// Keeps its storage from frame to frame.
std::vector<Item> queue;

Vec3 level(Vec2 offset) { return above(offset, 0.0); }

struct Painter {
  ViewBasis view;
  unsigned plain = kNoTexture;
  Color color{};

  void draw_sector(const Arc& arc, int segments) const {
    Vec3 start = level(direction(arc.from));
    for (int i = 1; i <= segments; ++i) {
      const Vec3 end = level(direction(arc.from + (arc.to - arc.from) * i / segments));
      draw_quad(plain,
                {arc.centre + start * arc.inner, arc.centre + start * arc.outer, arc.centre + end * arc.outer,
                 arc.centre + end * arc.inner},
                {}, color);
      start = end;
    }
  }

  void draw_picture(const Picture& picture, Vec3 centre, Vec3 right, Vec3 up, Vec2 size) const {
    draw_quad(picture.texture.id, quad_around(centre, right * (size.x / 2.0), up * (size.y / 2.0)), uv_of(picture),
              color);
  }

  void operator()(const Arc& arc) const {
    const int segments = saturating_cast<int>(std::ceil(std::fabs(arc.to - arc.from) / kArcStep));
    draw_sector(arc, std::clamp(segments, 1, kMostArcSegments));
  }

  void operator()(const Disc& disc) const { draw_sector({.centre = disc.centre, .outer = disc.radius}, kDiscSegments); }

  void operator()(const Line& line) const {
    const Vec2 run{line.to.x - line.from.x, line.to.z - line.from.z};
    if (run.length() < 1e-6) return;
    const Vec3 side = level(run.perpendicular() * (line.width / 2.0 / run.length()));
    draw_quad(plain, {line.from + side, line.from - side, line.to - side, line.to + side}, {}, color);
  }

  void operator()(const Prop& prop) const {
    const Vec2 along = direction(prop.angle);
    draw_picture(prop.picture, prop.centre, level(along), level(-along.perpendicular()),
                 prop.picture.size_at_width(prop.length));
  }

  void operator()(const Panel& panel) const {
    const Vec3 along = above(direction(panel.yaw) * std::cos(panel.tilt), std::sin(panel.tilt));
    draw_picture(panel.picture, panel.centre, along, kUp, panel.picture.size_at_width(panel.width));
  }

  void operator()(const Bill& bill) const {
    const Vec2 turn = direction(bill.angle);
    draw_picture(bill.picture, bill.centre, view.right * turn.x + view.up * turn.y,
                 view.up * turn.x - view.right * turn.y, bill.size);
  }

  void operator()(const Pillar& pillar) const {
    const Vec2 half = pillar.size / 2.0;
    draw_quad(plain, quad_around(above(pillar.ground, half.y), view.right * half.x, kUp * half.y), {}, color);
  }
};

void draw_queue(const Persp& persp) {
  Painter painter{persp.basis(), proctex::white()};
  const Mode3d mode(persp);
  const NoDepthWrites unordered;
  const TwoSided two_sided;
  for (const Item& item : queue) {
    painter.color = item.color;
    std::visit(painter, item.shape);
  }
}

}  // namespace

void push(const Shape& shape, Color color) { queue.push_back({shape, color}); }

void flush(const Camera& camera) {
  if (camera.persp && !queue.empty()) draw_queue(*camera.persp);
  queue.clear();
}

}  // namespace client::scenes::battle::swing3d
