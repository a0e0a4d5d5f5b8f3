#include "client/src/scenes/battle/render/sprites3d.hpp"

#include <algorithm>
#include <vector>

#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/queries.hpp"

namespace client::scenes::battle::sprites3d {
namespace {

using namespace gfx;

constexpr double kDecalHeight = 1.6;
constexpr double kPullTowardEye = 7.0;  // keeps a leaning card out of the floor and of the wall behind it
constexpr double kOutlineWidth = 0.022 * kCardHeight;

struct Ranked {
  double depth = 0.0;
  std::size_t index = 0;
};

// Both keep their storage from frame to frame.
std::vector<SpriteCard> queue;
std::vector<Ranked> order;

void ground_quad(const Texture2D& texture, Vec2 centre, double half, Color color) {
  draw_quad(texture.id, level_quad(Rect::around(centre, {2.0 * half, 2.0 * half}), kDecalHeight), {}, color);
}

void draw_shadows(const Texture2D& texture) {
  for (const SpriteCard& card : queue) {
    const double nearness = 1.0 - game::utils::bounded(card.lift / 60.0, 0.0, 0.7);
    if (card.shadow) ground_quad(texture, card.ground, 22.0 * nearness, with_alpha(kBlack, 185.0 * nearness));
  }
}

void draw_rings(const Texture2D& texture) {
  for (const SpriteCard& card : queue) {
    if (!card.ring) continue;
    ground_quad(texture, card.ground, card.ring->radius * 1.12, with_alpha(kInk, 190));
    ground_quad(texture, card.ground, card.ring->radius, card.ring->color);
  }
}

void rank_farthest_first(const ViewBasis& view) {
  order.clear();
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const Ranked card{depth_of(view, queue[i].ground), i};
    order.insert(std::ranges::upper_bound(order, card.depth, game::utils::descending_nan_last, &Ranked::depth), card);
  }
}

void draw_card(const SpriteCard& card, const ViewBasis& view, Vec3 up) {
  const Vec3 centre = above(card.ground, card.lift) + up * kCardCentre - view.forward * kPullTowardEye;
  const Vec2 half = card.picture.size_at_height(kCardHeight) / 2.0;
  const UvRect uv = uv_of(card.picture);
  const auto draw_at = [&](Vec2 offset, Color color) {
    const Quad corners = quad_around(centre + view.right * offset.x + up * offset.y, view.right * half.x, up * half.y);
    draw_quad(card.picture.texture.id, corners, uv, color);
  };
  if (card.outline) {
    for (const Vec2 step : kOutlineSteps) draw_at(step * kOutlineWidth, *card.outline);
  }
  draw_at({}, card.tint);
}

void draw_queue(const Persp& persp) {
  const auto shadow = proctex::texture("shadow");
  const auto ring = proctex::texture("ring");
  const ViewBasis view = persp.basis();
  const Vec3 up = card_up(view);
  rank_farthest_first(view);

  const Mode3d mode(persp);
  const NoDepthWrites unordered;
  const TwoSided two_sided;
  if (shadow) draw_shadows(*shadow);
  if (ring) draw_rings(*ring);
  for (const Ranked& card : order) draw_card(queue[card.index], view, up);
}

}  // namespace

void push(const SpriteCard& card) { queue.push_back(card); }

void flush(const Camera& camera) {
  if (camera.persp && !queue.empty()) draw_queue(*camera.persp);
  queue.clear();
}

}  // namespace client::scenes::battle::sprites3d
