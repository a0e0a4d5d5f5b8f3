#include "client/src/scenes/battle/render/pen.hpp"

#include "client/src/scenes/battle/render/queries.hpp"
#include "client/src/scenes/battle/render/swing3d.hpp"

namespace client::scenes::battle {

using namespace gfx;

void Pen::line(Vec2 from, Vec2 to, double width, Color color) const {
  if (!height_) return draw_line(from, to, width, color);
  swing3d::push(swing3d::Line{above(from, *height_), above(to, *height_), width}, color);
}

void Pen::disc(Vec2 centre, double radius, Color color) const {
  if (!height_) return fill_circle(centre, radius, color);
  swing3d::push(swing3d::Disc{above(centre, *height_), radius}, color);
}

void Pen::arc(Vec2 centre, double inner, double outer, double from, double to, int segments, Color color) const {
  if (!height_) return fill_arc(centre, inner, outer, {to_degrees(from), to_degrees(to)}, segments, color);
  swing3d::push(swing3d::Arc{above(centre, *height_), inner, outer, from, to}, color);
}

bool Pen::picture(const std::optional<Picture>& picture, Vec2 centre, double length, double angle, Color tint) const {
  if (!height_) return draw_picture_centered(picture, centre, length, angle, tint);
  if (picture) swing3d::push(swing3d::Prop{*picture, above(centre, *height_), angle, length}, tint);
  return picture.has_value();
}

void Pen::shadow(Vec2 centre, double radius, double alpha) const {
  if (height_) in_world(kGroundHeight).disc(centre, radius, with_alpha(kBlack, alpha));
}

}  // namespace client::scenes::battle
