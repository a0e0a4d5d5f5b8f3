// Hat Throw and Kiss of Death. Both rounds carry no damage: they look for a victim of their own accord.
#include <algorithm>
#include <string>

#include "game/src/simulation/classes/witch/internal.hpp"
#include "game/src/simulation/specials/charging.hpp"
#include "game/src/simulation/specials/dispatch.hpp"
#include "game/src/systems/special_moves.hpp"

namespace game::simulation {
namespace {

using namespace witch;

constexpr double kRoundRadius = 14.0;
constexpr double kSearchRadius = 29.0;

// A hat's kind spells out its traits, in this order.
constexpr std::string_view kHatKind = "witch_hat";
constexpr std::string_view kBoomerang = "_boom";
constexpr std::string_view kUnblockable = "_unb";
constexpr std::string_view kReturning = "_back";

constexpr double kHatHeat = 50.0;
constexpr double kHatChargeMs = 340.0;
constexpr double kHatSpeed = 520.0;
constexpr double kHatLifeMs = 900.0;
constexpr double kBoomerangLifeMs = 1160.0;
constexpr double kBoomerangTurnMs = 480.0;
constexpr double kHatFlashMs = 320.0;
constexpr double kHatDamage = 18.0;
constexpr double kBlockedHatDamage = 3.0;
constexpr double kBlockedHatStaggerMs = 200.0;
constexpr double kRedlineFreezeMs = 5000.0;

constexpr std::string_view kKissKind = "witch_kiss";
constexpr double kKissSpeed = 210.0;  // when her move names none
constexpr double kKissHeat = 40.0;
constexpr double kKissLifeMs = 3000.0;
constexpr double kKissFlashMs = 340.0;
constexpr double kPullMs = 2500.0;
constexpr double kPullStep = 2.56;  // per tick

bool is_hat(std::string_view kind) { return kind.starts_with(kHatKind); }
bool is_kiss(std::string_view kind) { return kind == kKissKind; }

void turn_boomerangs(Battle& battle) {
  for (FriendlyProjectile& round : battle.state.friendly_projectiles) {
    if (!round.active || !round.kind || !is_hat(*round.kind) || round.age < kBoomerangTurnMs) continue;
    if (!round.kind->contains(kBoomerang) || round.kind->contains(kReturning)) continue;
    round.vx = -round.vx;
    round.vy = -round.vy;
    round.hit_ids.clear();
    *round.kind += kReturning;
  }
}

// The damage is a unit's, so an enemy fighter shows the number and loses nothing.
void land_hat(Battle& battle, const FriendlyProjectile& hat, const Target& target) {
  const std::string& id = *hat.source_id;
  const bool unblockable = hat.kind->contains(kUnblockable);
  const bool blocked = !unblockable && battle.state.parry.is_blocking(target.id);
  const double damage = blocked ? kBlockedHatDamage : kHatDamage;
  battle.state.projections.apply_melee_damage(target.id, damage);
  if (blocked) battle.state.projections.apply_stagger(target.id, kBlockedHatStaggerMs);
  if (unblockable) battle.state.witch_redline_freeze.insert(id, kRedlineFreezeMs);
  battle.result.damage_numbers.push_back(
      {.x = target.at.x, .y = target.at.y, .amount = damage, .victim_id = target.id, .source_id = id});
  emit_witch_flash(battle, id, "Hat", position_of(hat), angle_to(position_of(hat), target.at));
}

// A witch's hats of one kind share their hits, and their end.
void seek_with_hat(Battle& battle, const FriendlyProjectile& hat) {
  const std::optional<Target> target = nearest_opposing(battle, *hat.source_id, position_of(hat), kSearchRadius);
  if (!target) return;
  const auto is_alike = [&](const FriendlyProjectile& round) { return is_round_of(round, *hat.source_id, *hat.kind); };
  const bool already_hit = std::ranges::any_of(battle.state.friendly_projectiles, [&](const FriendlyProjectile& round) {
    return is_alike(round) && std::ranges::count(round.hit_ids, target->id) > 0;
  });
  if (already_hit) return;

  land_hat(battle, hat, *target);
  if (!hat.kind->contains(kBoomerang)) return remove_rounds(battle, *hat.source_id, *hat.kind);
  for (FriendlyProjectile& round : battle.state.friendly_projectiles) {
    if (is_alike(round)) round.hit_ids.push_back(target->id);
  }
}

// The one whose place `entity_pos` gave: an active fighter before a unit of the same id.
void drag(Battle& battle, std::string_view id, Point to) {
  if (Fighter* fighter = active_fighter(battle, id)) {
    fighter->move_to(to);
  } else {
    move_entity(battle, id, to);
  }
}

void seek_with_kiss(Battle& battle, const FriendlyProjectile& kiss) {
  const std::string& id = *kiss.source_id;
  const std::optional<Target> target = nearest_opposing(battle, id, position_of(kiss), kSearchRadius);
  if (!target) return;
  battle.state.witch_pull.insert(target->id, {.anchor_id = id, .remaining_ms = kPullMs});
  emit_witch_flash(battle, id, "Kiss", position_of(kiss), 0.0);
  remove_rounds(battle, id, kKissKind);
}

}  // namespace

void witch::throw_hat(Battle& battle, std::string_view id, Point origin, double angle) {
  const bool redline = witch_in_redline(battle, id);
  std::string kind(kHatKind);
  if (redline) kind += kBoomerang;
  if (battle.state.witch_a_pending.take(id).value_or(0.0) >= kHatChargeMs) kind += kUnblockable;
  if (!redline) add_witch_overheat(battle, id, kHatHeat);
  spawn_round(battle, id,
              {.at = origin,
               .angle = angle,
               .speed = kHatSpeed,
               .radius = kRoundRadius,
               .kind = std::move(kind),
               .max_age_ms = redline ? kBoomerangLifeMs : kHatLifeMs});
  emit_move_flash(battle, id, kStyle, {"Hat Throw", "A", origin, angle, kHatFlashMs});
}

void advance_witch_a_press(Battle& battle, std::string_view id, const InputSnapshot& input) {
  if (advance_press(battle, battle.state.witch_a_pending, id, input, kHatChargeMs) == PressStep::Waiting) return;
  execute_class_special_inner(battle, id, SpecialSlot::A, input.aim());
  battle.state.witch_a_pending.erase(id);
}

void witch::blow_kiss(Battle& battle, std::string_view id, Point origin, double angle) {
  spawn_round(battle, id,
              {.at = origin,
               .angle = angle,
               .speed = get_special_def(UnitClass::Witch, SpecialSlot::B).projectile_speed.value_or(kKissSpeed),
               .radius = kRoundRadius,
               .kind = std::string(kKissKind),
               .max_age_ms = kKissLifeMs});
  add_witch_overheat(battle, id, kKissHeat);
  emit_move_flash(battle, id, kStyle, {"Kiss of Death", "B", origin, angle, kKissFlashMs});
}

// A pull drags its victim through obstacles.
void witch::update_pulls(Battle& battle) {
  battle.state.witch_pull.retain([&](const std::string& victim_id, WitchPull& pull) {
    pull.remaining_ms -= kTickMs;
    const std::optional<Point> anchor = entity_pos(battle, pull.anchor_id);
    const std::optional<Point> victim = entity_pos(battle, victim_id);
    if (!anchor || !victim || pull.remaining_ms <= 0.0) return false;
    drag(battle, victim_id, point_along(*victim, angle_to(*victim, *anchor), kPullStep));
    return true;
  });
}

void witch::update_hats_and_kisses(Battle& battle) {
  turn_boomerangs(battle);
  for (const FriendlyProjectile& hat : live_rounds(battle, is_hat)) seek_with_hat(battle, hat);
  for (const FriendlyProjectile& kiss : live_rounds(battle, is_kiss)) seek_with_kiss(battle, kiss);
}

}  // namespace game::simulation
