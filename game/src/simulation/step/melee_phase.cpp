#include <ranges>

#include "game/src/simulation/combat/hits.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/step/phases.hpp"

namespace game::simulation {
namespace {

constexpr double kLinkFlashReach = 0.8;  // of the swing's range
constexpr double kLinkFlashMs = 50.0;
constexpr double kWhiffSampleReach = 0.6;   // of the extension's range
constexpr double kWhiffSampleSpread = 0.8;  // of its half-arc
constexpr double kWhiffSampleRadius = 5.0;
constexpr double kShortestLunge = 0.01;

bool is_unit(const Battle& battle, std::string_view id) { return find_body(battle, id) != nullptr; }

// As `entity_pos`, but a unit is asked before a fighter of the same id.
std::optional<Point> swinger_pos(const Battle& battle, std::string_view id) {
  if (const ProjectionState* body = deployed_body(battle, id)) return position_of(*body);
  return entity_pos(battle, id);
}

void carry_swings_with_owners(Battle& battle) {
  for (MeleeAttack& swing : battle.state.melee.attacks) {
    if (!swing.active && !swing.recovering) continue;
    if (const std::optional<Point> owner = swinger_pos(battle, swing.source_id)) {
      swing.x = owner->x;
      swing.y = owner->y;
    }
  }
}

std::vector<MeleeTarget> melee_targets(const GameSimulationState& state) {
  std::vector<MeleeTarget> targets;
  if (state.melee.attacks.empty()) return targets;
  targets.reserve(state.enemies.fighters.size() + state.projections.projections.size());
  for (const Fighter& fighter : state.enemies.fighters) {
    if (fighter.active) targets.push_back({fighter.id, fighter.x, fighter.y, kFighterRadius});
  }
  for (const auto& [id, body] : state.projections.projections) {
    if (body.is_deployed) targets.push_back({id, body.x, body.y, kUnitRadius});
  }
  return targets;
}

// Shows an operator the tick in which a perfect link becomes possible.
void flash_link_windows(Battle& battle) {
  for (const MeleeAttack& swing : battle.state.melee.attacks) {
    if (!swing.active || !swing.chain_level || !is_class(battle, swing.source_id, UnitClass::Operator)) continue;
    const double opens_at = 0.5 * swing.duration + link_delay_ms(swing.chain_level);
    if (!(swing.elapsed > opens_at && swing.elapsed - kTickMs <= opens_at)) continue;
    const Point at = point_along(position_of(swing), swing.angle, kLinkFlashReach * swing.range);
    battle.result.emit_flash({.move_name = "Link Window",
                              .unit_id = swing.source_id,
                              .x = at.x,
                              .y = at.y,
                              .attack_angle = swing.angle,
                              .duration_ms = kLinkFlashMs});
  }
}

bool sides_allow(const Battle& battle, const MeleeHitResult& hit) {
  const std::string owner = resolve_clone_id(hit.source_id);
  if (owner == hit.target_id) return false;
  const bool from_clone = is_clone_id(hit.source_id);
  const bool from_units = from_clone || is_unit(battle, hit.source_id);
  if (!is_unit(battle, hit.target_id)) return from_units;
  if (from_units) return is_pvp_player(battle, hit.target_id) && (from_clone || is_pvp_player(battle, owner));

  return !guards_for(battle.campaign(), hit.source_id, battle.unit_teams.get(hit.target_id));
}

// A clone has no body, so no wall stops it.
bool is_walled_off(const Battle& battle, const MeleeHitResult& hit) {
  const std::optional<Point> from = swinger_pos(battle, hit.source_id);
  const std::optional<Point> to = entity_pos(battle, hit.target_id);
  return from && to && battle.state.arena.is_blocked_by_obstacle(*from, *to);
}

// What a swing covers of a whiff's samples at this moment, worked out once for all the whiffs.
class WhiffCover {
 public:
  explicit WhiffCover(const MeleeAttack& swing) : swing_(swing) {
    if (swing.tip_radius) {
      tip_ = point_along(position_of(swing), swing.angle, tip_reach(swing));
    } else {
      sweep_ = growing_sweep(swing, swing.range);
    }
  }

  bool covers(Point point) const {
    if (tip_) return distance(*tip_, point) <= *swing_.tip_radius + kWhiffSampleRadius;
    return sweep_touches(swing_, sweep_, point.x, point.y, kWhiffSampleRadius);
  }

 private:
  const MeleeAttack& swing_;
  std::optional<Point> tip_;
  Sweep sweep_;
};

// As `entity_pos`, but of fighters that share an id the last one counts.
std::optional<Point> whiffer_pos(const Battle& battle, std::string_view id) {
  for (const Fighter& fighter : battle.state.enemies.fighters | std::views::reverse) {
    if (fighter.active && fighter.id == id) return fighter.position();
  }
  return entity_pos(battle, id);
}

// The arm that a finished swing leaves out, and the points on it that another swing must reach. Nothing moves while
// the punishes are found, so its owner is placed once, when a swing of the other side first asks.
class ExposedArm {
 public:
  ExposedArm(const Battle& battle, const WhiffExtension& whiff)
      : whiff_(whiff), of_unit_(is_unit(battle, whiff.source_id)) {}

  const WhiffExtension& whiff() const { return whiff_; }
  bool of_unit() const { return of_unit_; }

  const std::optional<Point>& owner(const Battle& battle) {
    if (!placed_) {
      placed_ = true;
      owner_ = whiffer_pos(battle, whiff_.source_id);
      if (owner_) {
        const double spread = kWhiffSampleSpread * whiff_.arc_width;
        const double reach = kWhiffSampleReach * whiff_.range;
        samples_ = {point_along(*owner_, whiff_.angle - spread, reach), point_along(*owner_, whiff_.angle, reach),
                    point_along(*owner_, whiff_.angle + spread, reach)};
      }
    }
    return owner_;
  }

  // Once `owner` has given a place.
  bool caught_by(const WhiffCover& cover) const {
    return std::ranges::any_of(samples_, [&](Point sample) { return cover.covers(sample); });
  }

 private:
  const WhiffExtension& whiff_;
  bool of_unit_;
  bool placed_ = false;
  std::optional<Point> owner_;
  std::array<Point, 3> samples_{};
};

// A swing that reaches the arm left out by the other side's swing hits its owner, walls and teams notwithstanding.
void add_whiff_punishes(Battle& battle, std::vector<MeleeHitResult>& hits) {
  MeleeSystem& melee = battle.state.melee;
  if (melee.whiff_extensions.empty()) return;
  std::vector<ExposedArm> arms;
  arms.reserve(melee.whiff_extensions.size());
  for (const WhiffExtension& whiff : melee.whiff_extensions) arms.emplace_back(battle, whiff);
  for (MeleeAttack& swing : melee.attacks) {
    if (!swing.active) continue;
    const bool from_unit = is_unit(battle, swing.source_id);
    std::optional<WhiffCover> cover;
    for (ExposedArm& arm : arms) {
      if (from_unit == arm.of_unit()) continue;
      const std::optional<Point>& owner = arm.owner(battle);
      if (!owner) continue;
      if (!cover) cover.emplace(swing);
      if (!arm.caught_by(*cover)) continue;
      const std::string& whiffer = arm.whiff().source_id;
      if (std::ranges::find(swing.hit_ids, whiffer) != swing.hit_ids.end()) continue;
      swing.hit_ids.push_back(whiffer);
      hits.push_back({swing.source_id, whiffer, swing.id, swing.damage, angle_to(position_of(swing), *owner)});
    }
  }
}

void apply_lunge(Battle& battle, const MeleeLunge& lunge) {
  const double length = length_of(lunge.dx, lunge.dy);
  if (length < kShortestLunge) return;
  knock_back_entity(battle, lunge.source_id, std::atan2(lunge.dy, lunge.dx), length);
}

}  // namespace

void update_melee(Battle& battle) {
  carry_swings_with_owners(battle);
  auto [hits, lunges] = battle.state.melee.update(melee_targets(battle.state), kTickMs);
  flash_link_windows(battle);

  std::erase_if(hits,
                [&](const MeleeHitResult& hit) { return !sides_allow(battle, hit) || is_walled_off(battle, hit); });
  add_whiff_punishes(battle, hits);

  for (const MeleeLunge& lunge : lunges) apply_lunge(battle, lunge);
  for (const MeleeHitResult& hit : hits) process_melee_hit(battle, hit);
}

}  // namespace game::simulation
