// The floors of both city themes: a tiled surface with markings painted on it.
#include <algorithm>

#include "client/src/scenes/battle/environment/akiba.hpp"
#include "client/src/scenes/battle/environment/city.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/environment/scenery.hpp"

namespace client::scenes::battle {
namespace {

enum class Axis : std::uint8_t { X, Z };
constexpr std::array kAxes{Axis::X, Axis::Z};

// Paints in a room's own coordinates, along one of its axes, so that each pattern is written once for both.
class Markings {
 public:
  Markings(Rect room, double level, Axis axis) : room_(room), level_(level + kAboveGround), axis_(axis) {}

  double length() const { return axis_ == Axis::X ? room_.width : room_.height; }
  double breadth() const { return axis_ == Axis::X ? room_.height : room_.width; }

  void paint(Rect mark, Color color) const { gfx::draw_quad(proctex::white(), quad_of(placed(mark)), {}, color); }

  void tactile_strip(double inset) const {
    constexpr double kWidth = 26.0;
    const auto texture = proctex::texture("akiba_tactile");
    if (!texture) return;
    const Rect strip = placed({inset, (breadth() - kWidth) / 2, length() - 2 * inset, kWidth});
    gfx::draw_quad(texture->id, quad_of(strip), {0, 0, strip.width / kWidth, strip.height / kWidth}, gfx::kWhite);
  }

 private:
  static constexpr double kAboveGround = 0.35;

  Rect placed(Rect mark) const {
    return (axis_ == Axis::X ? mark : Rect{mark.y, mark.x, mark.height, mark.width}).moved(room_.corner());
  }
  gfx::Quad quad_of(Rect ground) const { return gfx::level_quad(ground, level_); }

  Rect room_;
  double level_;
  Axis axis_;
};

void paint_kerbs(Rect room, double level, Color color) {
  for (const Axis axis : kAxes) {
    const Markings marks(room, level, axis);
    marks.paint({0, 0, marks.length(), 4}, color);
    marks.paint({0, marks.breadth() - 4, marks.length(), 4}, color);
  }
}

void paint_zebra(const Markings& marks, double inset, double share, double longest) {
  constexpr double kStripe = 26.0;
  const double length = std::min(share * marks.breadth(), longest);
  for (double at = inset; at + kStripe < marks.length() - inset; at += 48) {
    marks.paint({at, (marks.breadth() - length) / 2, kStripe, length}, gfx::rgb(196, 198, 194));
  }
}

void paint_centre_line(const Markings& marks) {
  constexpr double kDash = 44.0;
  for (double at = 24; at + kDash < marks.length(); at += 2 * kDash) {
    marks.paint({at, marks.breadth() / 2 - 2.5, kDash, 5}, gfx::rgba(216, 216, 204, 150));
  }
}

constexpr Color kWhiteLine = gfx::rgba(232, 228, 212, 190);

void paint_plaza(Rect room, double level) {
  constexpr double kDash = 15.0;
  constexpr double kDashThickness = 16.0;
  const auto square_side = [](double extent) { return std::min(0.56 * extent, 320.0); };
  const auto square_in = [&](const Markings& marks) {
    return Rect::around({marks.length() / 2, marks.breadth() / 2},
                        {square_side(marks.length()), square_side(marks.breadth())});
  };
  const std::array ways{Markings(room, level, Axis::X), Markings(room, level, Axis::Z)};
  for (const Markings& marks : ways) marks.tactile_strip(20);
  for (const Markings& marks : ways) {
    const Rect square = square_in(marks);
    for (double at = 0; at < square.width; at += 2 * kDash) {
      for (const double edge : {square.y, square.bottom() - kDashThickness}) {
        marks.paint({square.x + at, edge, std::min(square.width - at, kDash), kDashThickness},
                    gfx::rgba(242, 192, 36, 190));
      }
    }
    for (const double edge : {square.y - 16, square.bottom() + 9}) {
      marks.paint({30, edge, marks.length() - 60, 7}, kWhiteLine);
    }
  }
}

void paint_parking_bays(const Markings& marks) {
  constexpr double kInset = 30.0;
  constexpr double kBay = 46.0;
  const double edge = marks.breadth() - 84;
  double at = kInset;
  for (; at + kBay < marks.length() - kInset; at += kBay) marks.paint({at, edge, 4, 62}, kWhiteLine);
  marks.paint({kInset, edge, at - kInset, 4}, kWhiteLine);
}

void paint_drain_covers(const Markings& marks) {
  for (const double share : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    marks.paint(Rect::around({share * marks.length(), marks.breadth() / 2}, {26, 26}), gfx::rgba(60, 62, 72, 210));
  }
}

void paint_side_street(Rect room, double level) {
  const Scatter scatter = scatter_hash(0xACB1, room);
  const Markings along_x(room, level, Axis::X);
  const Markings along_z(room, level, Axis::Z);
  switch (scatter.below(4)) {
    case 0:
      along_x.tactile_strip(16);
      along_x.paint({16, room.height - 26, room.width - 32, 5}, kWhiteLine);
      break;
    case 1:
      along_z.tactile_strip(16);
      along_x.paint({20, 0.78 * room.height, room.width - 40, 5}, kWhiteLine);
      break;
    case 2: paint_parking_bays(scatter.bit(8) ? along_z : along_x); break;
    default: paint_drain_covers(scatter.bit(9) ? along_z : along_x);
  }
}

}  // namespace

bool city::draw_road(dress::Room room, Rect ground, double level) {
  const auto asphalt = proctex::texture("asphalt");
  if (!asphalt) return false;
  draw_ground(asphalt->id, ground, level, kAsphaltTile, gfx::kWhite);

  // Markings share one height, so they must not test their depth against each other.
  const gfx::NoDepthWrites painted_in_order;
  const Scatter scatter = scatter_hash(0xC17E, ground);
  const Markings along_x(ground, level, Axis::X);
  const Markings along_z(ground, level, Axis::Z);
  switch (room == dress::Room::Central ? 0 : scatter.below(5)) {
    case 0:
      paint_zebra(along_x, 26, 0.44, 170);
      paint_zebra(along_z, 26, 0.44, 170);
      break;
    case 1: paint_zebra(along_x, 30, 0.4, 150); break;
    case 2: paint_zebra(along_z, 30, 0.4, 150); break;
    default: paint_centre_line(scatter.bit(8) ? along_z : along_x);
  }
  paint_kerbs(ground, level, gfx::rgba(184, 190, 204, 190));
  return true;
}

bool akiba::draw_paving(dress::Room room, Rect ground, double level) {
  const auto paving = proctex::texture("akiba_pave");
  if (!paving) return false;
  draw_ground(paving->id, ground, level, kPavingTile, gfx::kWhite);

  const gfx::NoDepthWrites painted_in_order;
  (room == dress::Room::Central ? paint_plaza : paint_side_street)(ground, level);
  paint_kerbs(ground, level, gfx::rgba(216, 207, 180, 200));
  return true;
}

}  // namespace client::scenes::battle
