#include "game/src/simulation/combat/round_hits.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "game/src/simulation/campaign/campaign.hpp"
#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/combat/rounds.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::simulation {
namespace {

constexpr double kCriticalLane = 5.0;
constexpr double kMegaCriticalLane = 10.0;
constexpr double kSniperCritical = 1.75;
constexpr double kCriticalStaggerMs = 300.0;
constexpr double kHitEther = 3.0;
constexpr double kDeflectEther = 10.0;
constexpr std::size_t kSaberSpearVictims = 2;

// Empty for a round without one.
std::string_view owner_of(const FriendlyProjectile& round) {
  return round.source_id ? std::string_view(*round.source_id) : std::string_view();
}

bool pierces(const FriendlyProjectile& round) {
  const std::string_view kind = kind_of(round);
  return kind == "blood_donut" || kind == "saber_spear" || kind.contains("_pierce");
}

bool has_pierced(const FriendlyProjectile& round, const std::string& id) {
  return pierces(round) && std::ranges::find(round.hit_ids, id) != round.hit_ids.end();
}

// Where a round meets its targets this tick. A heavy barrett round outruns them in one tick, so its whole path counts.
class RoundPath {
 public:
  explicit RoundPath(const FriendlyProjectile& round)
      : at_(position_of(round)), radius_(round.radius), heavy_(barrett_is_heavy(kind_of(round))) {
    if (!heavy_) return;
    from_ = {round.x - round.vx * kTickSeconds, round.y - round.vy * kTickSeconds};
    dx_ = round.x - from_.x;
    dy_ = round.y - from_.y;
    length_squared_ = dx_ * dx_ + dy_ * dy_;
  }

  Point nearest_to(Point target) const {
    if (!heavy_) return at_;
    if (length_squared_ <= 1e-12) return from_;
    const double along = bounded(((target.x - from_.x) * dx_ + (target.y - from_.y) * dy_) / length_squared_, 0.0, 1.0);
    return {from_.x + along * dx_, from_.y + along * dy_};
  }

  bool touches(Point target, double body_radius) const {
    const double reach = radius_ + body_radius;
    // Farther off along x than the reach, and some, the distance cannot be within it: a cheap answer for most bodies.
    if (!heavy_ && std::fabs(target.x - at_.x) > reach + std::fabs(reach) * kSlack + kTiny) return false;
    return distance(nearest_to(target), target) <= reach;
  }

 private:
  // Far more than the rounding of the distance, and than what squaring a tiny offset loses.
  static constexpr double kSlack = 1e-9;
  static constexpr double kTiny = 1e-150;

  Point at_;
  double radius_;
  bool heavy_;
  Point from_;
  double dx_ = 0.0;
  double dy_ = 0.0;
  double length_squared_ = 0.0;
};

// A sniper round is critical when its line of flight passes through the middle of the target.
RoundHit grade_hit(const FriendlyProjectile& round, Point target) {
  const double speed = length_of(round.vx, round.vy);
  if (!kind_of(round).starts_with("sniper") || !(speed > 1e-9)) return RoundHit::Plain;
  const double off_line = std::fabs((target.x - round.x) * round.vy - (target.y - round.y) * round.vx) / speed;
  const double lane = round.kind == "sniper_mega" ? kMegaCriticalLane : kCriticalLane;
  return off_line <= lane ? RoundHit::Critical : RoundHit::Plain;
}

double sniper_crit_mult(const Battle& battle, std::string_view unit_id) {
  const std::optional<AssassinPoker> table = get_assassin_poker(battle, unit_id);
  return table ? table->profile().crit_multiplier : kSniperCritical;
}

// Heat and Glass Cannon count against enemy fighters only.
double damage_to_fighters(const Battle& battle, const FriendlyProjectile& round, double critical_factor = 1.0) {
  const std::string_view owner = owner_of(round);
  const double heat = battle.state.projections.get_heat_damage_multiplier(owner);
  const double upgrade = unit_has_upgrade(battle, owner, UpgradeId::GlassCannon) ? kGlassCannonDamage : 1.0;
  return std::round(round.damage * heat * upgrade * critical_factor);
}

void launch_by_barrett(Battle& battle, const FriendlyProjectile& round, std::string_view victim_id) {
  const std::string_view kind = kind_of(round);
  if (!is_barrett_kind(kind) || !assassin_round_launches(battle, owner_of(round), kind)) return;
  launch_or_refresh(battle, victim_id, owner_of(round));
  if (kind.contains("_step")) assassin_dead_mans_step(battle, owner_of(round), victim_id);
}

void tell_owner(Battle& battle, const FriendlyProjectile& round, RoundHit grade, double amount) {
  if (owner_of(round).empty()) return;
  assassin_note_ranged_hit(battle, owner_of(round), round.kind, grade, amount);
  note_whip_ranged_hit(battle, owner_of(round), round.kind);
  heiress_note_projectile_hit(battle, round);
}

void use_up_or_pierce(FriendlyProjectile& round, const std::string& victim_id) {
  if (pierces(round)) round.hit_ids.push_back(victim_id);
  round.active = pierces(round) && !(round.kind == "saber_spear" && round.hit_ids.size() >= kSaberSpearVictims);
}

void strike_fighter(Battle& battle, const FriendlyProjectile& round, const Target& fighter) {
  const RoundHit grade = grade_hit(round, fighter.at);
  const bool critical = grade == RoundHit::Critical;
  const double amount = damage_to_fighters(battle, round, critical ? sniper_crit_mult(battle, owner_of(round)) : 1.0);
  hurt_fighter(battle, fighter.id, amount);
  battle.result.emit_damage_dealt(std::nullopt, fighter.at, amount);
  if (critical) {
    battle.state.enemies.apply_fighter_stagger(fighter.id, kCriticalStaggerMs);
    emit_heiress_flash(battle, owner_of(round), "CRITICAL", fighter.at, 0.0);
    launch_by_barrett(battle, round, fighter.id);
  }
  tell_owner(battle, round, grade, amount);
}

void poison(Battle& battle, const FriendlyProjectile& round, std::string_view fighter_id) {
  const double damage = round.dot_damage.value_or(0.0);
  const double duration_ms = round.dot_duration_ms.value_or(0.0);
  const double tick_ms = round.dot_tick_ms.value_or(0.0);
  if (damage == 0.0 || duration_ms == 0.0 || tick_ms == 0.0) return;
  battle.state.class_specials.add_dot(fighter_id, damage, duration_ms, tick_ms);
}

void hit_fighters(Battle& battle, FriendlyProjectile& round) {
  std::vector<Target> touched;
  const RoundPath path(round);
  for (const Fighter& fighter : battle.state.enemies.fighters) {
    if (fighter.active && path.touches(fighter.position(), kFighterRadius)) {
      touched.push_back({fighter.id, fighter.position()});
    }
  }
  for (const Target& fighter : touched) {
    if (has_pierced(round, fighter.id)) continue;
    if (is_explosive(round)) {
      explode(battle, round);
    } else {
      strike_fighter(battle, round, fighter);
    }
    regen_ether_scaled(battle, owner_of(round), kHitEther);
    poison(battle, round, fighter.id);
    use_up_or_pierce(round, fighter.id);
    if (!round.active) return;
  }
}

void turn_back(Battle& battle, FriendlyProjectile& round, const ProjectionState& deflector) {
  round.vx = -round.vx;
  round.vy = -round.vy;
  round.source_id = deflector.tavrin_id;
  round.age = 0.0;
  regen_ether_scaled(battle, deflector.tavrin_id, kDeflectEther);
  assassin_note_deflect(battle, deflector.tavrin_id);
  battle.result.emit_parry_flash(position_of(deflector));
}

void strike_player(Battle& battle, const FriendlyProjectile& round, const std::string& victim_id, Point at) {
  const std::string_view owner = owner_of(round);
  const bool absorbed = maid_shadow_absorbs(battle, victim_id);
  const RoundHit grade = grade_hit(round, at);
  const bool critical = grade == RoundHit::Critical;
  const double amount = critical ? std::round(round.damage * sniper_crit_mult(battle, owner)) : round.damage;
  if (!absorbed) {
    battle.state.projections.apply_bullet_damage(victim_id, amount);
    battle.result.emit_damage_taken(victim_id, at, amount);
  }
  note_pvp_attacker(battle, victim_id, owner);
  if (critical) {
    battle.state.projections.apply_stagger(victim_id, kCriticalStaggerMs);
    emit_heiress_flash(battle, owner, "CRITICAL", at, 0.0);
    launch_by_barrett(battle, round, victim_id);
  }
  regen_ether_scaled(battle, owner, kHitEther);
  tell_owner(battle, round, grade, amount);
}

// Its path is that of the tick: a deflection turns it back and ends the tick's hits.
void hit_players(Battle& battle, FriendlyProjectile& round) {
  const RoundPath path(round);
  for (const auto& [id, body] : battle.state.projections.projections) {
    if (!body.is_deployed || !path.touches(position_of(body), kUnitRadius) || id == owner_of(round)) continue;
    if (!is_pvp_player(battle, id) || same_team(battle, owner_of(round), id) || has_pierced(round, id)) continue;
    if (kind_of(round).starts_with("shockwave") && battle.state.parry.check_deflection(id)) {
      turn_back(battle, round, body);
      return;
    }
    strike_player(battle, round, id, position_of(body));
    use_up_or_pierce(round, id);
    if (!round.active) return;
  }
}

}  // namespace

void explode(Battle& battle, const FriendlyProjectile& round) {
  const double radius = round.aoe_radius.value_or(0.0);
  const double amount = damage_to_fighters(battle, round);
  for (const Target& fighter : fighter_targets(battle)) {
    if (!(distance(position_of(round), fighter.at) <= radius)) continue;
    hurt_fighter(battle, fighter.id, amount);
    battle.result.emit_damage_dealt(std::nullopt, fighter.at, amount);
  }
  battle.result.emit_explosion(position_of(round), radius);
}

void resolve_round_hits(Battle& battle, FriendlyProjectile& round) {
  hit_fighters(battle, round);
  if (round.active && is_pvp(battle) && !owner_of(round).empty()) hit_players(battle, round);
}

}  // namespace game::simulation
