#include "client/src/scenes/battle/render/culling.hpp"

#include <set>

#include "client/src/lists.hpp"
#include "client/src/scenes/battle/render/queries.hpp"
#include "client/src/screen_bounds.hpp"

namespace client::scenes::battle {
namespace {

constexpr double kEyeClearance = 26.0;
constexpr double kOccluderStickiness = 30.0;  // pixels

bool within(double value, double low, double high, double margin) {
  return value >= low - margin && value <= high + margin;
}

// What a standing unit covers on screen, generously.
Rect body_on_screen(Vec2 foot, double scale) {
  const double half_width = game::utils::bounded(scale * kBodyRadius * 1.7, 18.0, 400.0);
  const double height = game::utils::bounded(scale * kCardHeight * 0.95, 40.0, 900.0);
  return {foot.x - half_width, foot.y - height, 2.0 * half_width, height + 10.0};
}

}  // namespace

BoxKey key_of(const Box& box) {
  const auto whole = [](double value) { return saturating_cast<std::int64_t>(std::round(value)); };
  return {whole(box.min.x), whole(box.min.y), whole(box.min.z), whole(box.max.x), whole(box.max.y), whole(box.max.z)};
}

bool eye_culls(const Persp& persp, const Box& box) {
  static std::set<BoxKey> culled;
  const BoxKey key = key_of(box);
  const double margin = culled.contains(key) ? 2.0 * kEyeClearance : kEyeClearance;
  const Vec3 eye = persp.basis().eye;
  const bool inside = within(eye.x, box.min.x, box.max.x, margin) && within(eye.y, box.min.y, box.max.y, margin) &&
                      within(eye.z, box.min.z, box.max.z, margin);
  if (inside) {
    culled.insert(key);
  } else {
    culled.erase(key);
  }
  return inside;
}

void Occluders::update(const Persp& persp, std::optional<Vec2> player,
                       std::span<const protocol::ArenaObstacle> obstacles) {
  std::swap(previous_, current_);
  current_.clear();
  const auto foot = player ? persp.project(player->x, 0.0, player->y) : std::nullopt;
  if (!foot) return;
  const ViewBasis view = persp.basis();
  const Rect body = body_on_screen(*foot, persp.scale_at(player->x, player->y));
  const double player_depth = depth_of(view, *player);
  for (const auto& obstacle : obstacles) {
    if (!(depth_of(view, rect_of(obstacle).centre()) < player_depth)) continue;
    const Box box = obstacle_box(obstacle);
    const BoxKey key = key_of(box);
    const Rect area = holds(previous_, key) ? body.grown(kOccluderStickiness) : body;
    if (ScreenBounds(persp, view, box).overlaps(area)) current_.push_back(key);
  }
}

bool Occluders::contains(const Box& box) const { return holds(current_, key_of(box)); }

}  // namespace client::scenes::battle
