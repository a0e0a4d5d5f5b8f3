#include "game/src/simulation/specials/rays.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/combat/hit_rules.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/modes.hpp"
#include "game/src/simulation/specials/casting.hpp"
#include "game/src/simulation/specials/class_moves.hpp"

namespace game::simulation {
namespace {

constexpr double kGrowthRate = 1.5;  // full length at two thirds of the swing
constexpr double kBlockedPush = 12.0;
constexpr double kTetsuzankoAdvantageMs = 50.0;  // her victim comes free this long after she does

// Meter for a hit, by the melee chain that led into it.
constexpr double kMeterWithoutChain = 5.0;
constexpr double kMeterAfterPlainChain = 10.0;
constexpr double kMeterAfterMixedChain = 15.0;

// Keeps a ray's key in the combo system apart from the ids of swings.
constexpr std::uint64_t kRayAttackBit = std::uint64_t{1} << 63;

bool is_ray(const std::optional<SpecialMoveDef>& def) { return def && def->melee_stats && def->ray_width; }

// One ray during one tick of its swing.
class RaySweep {
 public:
  RaySweep(Battle& battle, ActiveRaySpecial& ray, Point caster)
      : battle_(battle),
        ray_(ray),
        def_(*ray.def),
        stats_(*def_.melee_stats),
        caster_(caster),
        origin_(caster),
        cos_(std::cos(ray.angle)),
        sin_(std::sin(ray.angle)) {
    if (ray.echo_offset) origin_ = {caster.x + ray.echo_offset->first, caster.y + ray.echo_offset->second};
  }

  void hit_targets() {
    for (Fighter& fighter : battle_.state.enemies.fighters) {
      if (fighter.active && claims(fighter.id, position_of(fighter)) && !dummy_guards(fighter)) hit_fighter(fighter);
    }
    for (const Target& player : players_in_reach()) {
      if (claims(player.id, player.at) && !player_guards(player)) hit_player(player);
    }
  }

 private:
  bool is_echo() const { return ray_.echo_offset.has_value(); }
  bool is_tetsuzanko() const { return def_.id == "operator_B"; }
  // An echo outside Genei Jin only deals damage.
  bool is_faint() const { return is_echo() && !battle_.state.genei_jin_state.contains(ray_.unit_id); }

  // An echo cannot dash, so it covers the whole path at once.
  double reach() const {
    if (is_echo()) return stats_.range + stats_.lunge_distance.value_or(0.0);
    if (is_tetsuzanko()) return stats_.range;
    return stats_.range * std::fmin(ray_.elapsed / stats_.swing_duration * kGrowthRate, 1.0);
  }

  bool covers(Point at) const {
    const double dx = at.x - origin_.x;
    const double dy = at.y - origin_.y;
    const double along = dx * cos_ + dy * sin_;
    const double across = std::fabs(dy * cos_ - dx * sin_);
    return along >= -kFighterRadius && along <= reach() + kFighterRadius && across <= *def_.ray_width + kFighterRadius;
  }

  // True, once, for a target that the ray covers.
  bool claims(const std::string& id, Point at) {
    if (!covers(at) || std::ranges::count(ray_.hit_ids, id) != 0) return false;
    ray_.hit_ids.push_back(id);
    return true;
  }

  // The deployed PvP players other than the caster, as they stand before any is hit, in body order. Those that the
  // ray does not cover are left out, since nothing that a hit does moves the ray.
  std::vector<Target> players_in_reach() const {
    std::vector<Target> players;
    if (!is_pvp(battle_)) return players;
    for (const auto& [id, body] : battle_.state.projections.projections) {
      if (body.is_deployed && covers(position_of(body)) && id != ray_.unit_id && is_pvp_player(battle_, id)) {
        players.push_back({id, position_of(body), TargetKind::Unit});
      }
    }
    return players;
  }

  void be_parried(Point by) {
    ray_.stopped = true;
    if (is_echo()) return;
    battle_.state.projections.apply_stagger(ray_.unit_id, kParriedStaggerMs);
    knock_back_entity(battle_, ray_.unit_id, angle_to(by, caster_), kParriedPush);
  }

  void be_blocked(auto& blocker) {
    const Point at = position_of(blocker);
    ray_.stopped = true;
    battle_.result.emit_block(point_along(at, ray_.angle, -kFighterRadius), ray_.angle);
    knock_back(battle_, blocker, angle_to(caster_, at), kBlockedPush);
  }

  bool dummy_guards(Fighter& fighter) {
    if (!fighter.is_stationary() || fighter.stagger_timer > 0.0) return false;
    const DummyMode mode = battle_.dummy_mode;
    if (mode == DummyMode::Parry) {
      be_parried(position_of(fighter));
      battle_.result.emit_parry_flash(position_of(fighter));
      return true;
    }
    const bool blocks = mode == DummyMode::Block || mode == DummyMode::AutoPunish ||
                        (mode == DummyMode::BlockAfter && should_dummy_block(battle_, fighter.id));
    if (!blocks) return false;

    const BlockedHit hit = blocked_hit(stats_.damage, def_.block_advantage_ms);
    battle_.state.enemies.damage_fighter(fighter.id, hit.chip_damage);
    battle_.state.enemies.apply_fighter_stagger(fighter.id, hit.blockstun_ms);
    battle_.result.emit_damage_dealt(std::nullopt, position_of(fighter), hit.chip_damage);
    be_blocked(fighter);
    return true;
  }

  bool player_guards(const Target& player) {
    if (battle_.state.parry.is_parrying(player.id)) {
      be_parried(player.at);
      reward_special_parry(battle_, player.id, player.at);
      return true;
    }
    if (!battle_.state.parry.is_blocking(player.id)) return false;

    const BlockedHit hit = blocked_hit(stats_.damage, def_.block_advantage_ms);
    hurt_target(battle_, player, ray_.unit_id, hit.chip_damage);
    battle_.state.projections.apply_stagger(player.id, hit.blockstun_ms);
    be_blocked(*find_body(battle_, player.id));
    return true;
  }

  // The build's melee bonus counts against fighters only.
  double damage_to(TargetKind kind) const {
    const auto boosted = kind == TargetKind::Fighter ? with_melee_bonuses : with_glass_cannon;
    const double damage =
        is_echo() ? std::floor(stats_.damage * kEchoDamageShare) : boosted(battle_, ray_.unit_id, stats_.damage);
    return ray_.perfect ? damage * 2.0 : damage;
  }

  double hitstun_ms() const {
    const double own = def_.stun_duration_ms.value_or(0.0) + kSpecialHitstunMs;
    if (!is_tetsuzanko()) return own;
    return std::fmax(own, stats_.swing_duration + def_.recovery_ms - ray_.elapsed + kTetsuzankoAdvantageMs);
  }

  void add_to_combo(const Target& victim) {
    const std::uint64_t key = saturating_cast<std::uint64_t>(battle_.now() - ray_.elapsed) | kRayAttackBit;
    stagger_target(battle_, victim,
                   battle_.state.combo.on_hit(victim.id, ray_.unit_id, key, hitstun_ms(), battle_.now()));
  }

  void juggle(const std::string& victim_id) {
    const bool launches =
        def_.id == "fighter_gou_A" ||
        (is_tetsuzanko() && !is_echo() && unit_has_build_modifier(battle_, ray_.unit_id, Modifier::LaunchDynamics));
    if (launches || is_juggled(battle_, victim_id)) launch_or_refresh(battle_, victim_id, ray_.unit_id);
  }

  // The spark and the impact show where the knockback left the target.
  void show_impact(Point at, double push_angle) {
    const Point contact = point_along(at, push_angle, -kFighterRadius);
    battle_.result.emit_impact(at, push_angle);
    battle_.result.melee_hits.push_back(
        {.x = contact.x, .y = contact.y, .knockback_angle = push_angle, .weapon_type = kSpecialWeaponType});
  }

  void hit_fighter(Fighter& fighter) {
    const Point at = position_of(fighter);
    const double damage = damage_to(TargetKind::Fighter);
    const double push_angle = angle_to(origin_, at);
    hurt_fighter(battle_, fighter.id, damage);
    battle_.result.emit_damage_dealt(std::nullopt, at, damage);
    if (!is_faint()) {
      juggle(fighter.id);
      knock_back(battle_, fighter, push_angle, juggled_knockback(battle_, fighter.id, stats_.knockback));
      add_to_combo({fighter.id, position_of(fighter), TargetKind::Fighter});
    }
    show_impact(position_of(fighter), push_angle);

    if (!is_echo()) apply_upgrades(fighter);
    log_chain_hit(battle_, ray_.unit_id, fighter);
    land_on(fighter.id);
  }

  void apply_upgrades(const Fighter& fighter) {
    if (unit_has_upgrade(battle_, ray_.unit_id, UpgradeId::VampiricEdge))
      battle_.state.projections.heal_hp(ray_.unit_id, kVampiricHeal);
    if (unit_has_upgrade(battle_, ray_.unit_id, UpgradeId::EtherBlade))
      battle_.state.enemies.damage_fighter(fighter.id, kEtherBladeDamage);
  }

  void hit_player(const Target& player) {
    const double damage = damage_to(TargetKind::Unit);
    const double push_angle = angle_to(caster_, player.at);
    battle_.state.projections.apply_melee_damage(player.id, damage);
    const bool armoured = battle_.state.dictator_armor.value_or(player.id, 0.0) > 0.0;
    if (!is_faint() && !armoured) {
      add_to_combo(player);
      juggle(player.id);
      knock_back_entity(battle_, player.id, push_angle, juggled_knockback(battle_, player.id, stats_.knockback));
    }
    battle_.result.emit_damage_dealt(std::nullopt, player.at, damage);
    show_impact(proj_pos(battle_, player.id), push_angle);
    land_on(player.id);
  }

  double meter_for_hit() const {
    const std::span<const ChainLevel> chain = battle_.state.weapons.get_chain_history(ray_.unit_id);
    if (chain.empty()) return kMeterWithoutChain;
    return std::ranges::adjacent_find(chain, std::not_equal_to{}) == chain.end() ? kMeterAfterPlainChain
                                                                                 : kMeterAfterMixedChain;
  }

  // What an unguarded hit does for the ray and its caster.
  void land_on(const std::string& victim_id) {
    if (is_tetsuzanko()) ray_.stopped = true;
    if (is_echo()) return;
    reward_special_hit(battle_, ray_.unit_id, meter_for_hit());
    if (is_tetsuzanko()) note_tetsuzanko_landed();
    if (def_.id == "vampire_C") {
      ray_.stopped = true;
      vampire_note_elbow_dash_hit(battle_, ray_.unit_id, victim_id);
    }
  }

  void note_tetsuzanko_landed() {
    const CompiledStats build = unit_build_stats(battle_, ray_.unit_id);
    if (build.b_special_damage_bonus > 0.0)
      battle_.state.skill_after_b_ms.insert(ray_.unit_id, build.b_special_bonus_ms);

    const double pose_ms = std::fmax(stats_.swing_duration - ray_.elapsed, 0.0) + kTetsuzankoPoseMs;
    emit_move_flash(battle_, ray_.unit_id, {UnitClass::Operator},
                    {.anim = "B",
                     .at = proj_pos(battle_, ray_.unit_id),
                     .angle = ray_.angle,
                     .duration_ms = pose_ms,
                     .refresh = true});
  }

  Battle& battle_;
  ActiveRaySpecial& ray_;
  const SpecialMoveDef& def_;
  const MeleeStats& stats_;
  Point caster_;
  Point origin_;
  double cos_;  // of its angle, which no hit changes
  double sin_;
};

// A stopped ray no longer carries its caster but still hits; a stopped echo is spent.
void swing_ray(Battle& battle, ActiveRaySpecial& ray) {
  ProjectionState* body = deployed_body(battle, ray.unit_id);
  if (!body || (ray.stopped && ray.echo_offset)) return;

  const MeleeStats& stats = *ray.def->melee_stats;
  const double lunge = stats.lunge_distance.value_or(0.0);
  if (!ray.stopped && !ray.echo_offset && lunge > 0.0)
    knock_back(battle, *body, ray.angle, lunge / stats.swing_duration * kTickMs);
  RaySweep(battle, ray, position_of(*body)).hit_targets();
}

}  // namespace

void update_ray_specials(Battle& battle) {
  std::vector<ActiveRaySpecial>& rays = battle.state.active_ray_specials;
  for (auto i = std::ssize(rays); i-- > 0;) {
    ActiveRaySpecial& ray = rays.begin()[i];
    if (!is_ray(ray.def)) continue;
    const double swing_ms = ray.def->melee_stats->swing_duration;
    ray.elapsed += kTickMs;
    if (ray.elapsed <= swing_ms) swing_ray(battle, ray);
    if (ray.elapsed >= swing_ms + ray.def->recovery_ms) {
      battle.state.pending_special_stun.erase(ray.unit_id);
      rays.erase(rays.begin() + i);
    }
  }
}

void restore_ray_definitions(Battle& battle) {
  for (ActiveRaySpecial& ray : battle.state.active_ray_specials) {
    if (ray.def) continue;
    if (auto def = resolve_special_def_id(ray.def_id))
      ray.def = with_special_skills(battle, ray.unit_id, std::move(*def));
  }
  std::erase_if(battle.state.active_ray_specials, [](const ActiveRaySpecial& ray) { return !is_ray(ray.def); });
}

}  // namespace game::simulation
