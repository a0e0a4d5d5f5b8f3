// What the classes with executors of their own build their moves from: flashes, swings, strikes and strings of strikes.
#pragma once

#include <cmath>
#include <concepts>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "game/src/simulation/combat/verbs.hpp"

namespace game::simulation {

// Successive multiples point in well-spread directions.
inline constexpr double kGoldenAngle = 2.399963229728653;

struct MoveFlash {
  std::string_view text{};
  std::string_view anim{};  // empty: the text alone
  Point at{};
  double angle = 0.0;
  double duration_ms = 200.0;
  bool refresh = false;  // only keeps `anim` running
};

// How a class signs its flashes.
struct FlashStyle {
  UnitClass unit_class = UnitClass::Operator;
  SpecialType type = SpecialType::Melee;
};

void emit_move_flash(Battle& battle, std::string_view unit_id, FlashStyle style, const MoveFlash& flash);
// Shows the move, and keeps its unit in recovery for as long as it shows.
void recover_through(Battle& battle, std::string_view unit_id, FlashStyle style, const MoveFlash& flash);

// The move's swing, when it has one, and its recovery.
inline double move_length_ms(const SpecialMoveDef& def) {
  return (def.melee_stats ? def.melee_stats->swing_duration : 0.0) + def.recovery_ms;
}

struct MoveSwing {
  MeleeStats stats{};
  double angle = 0.0;
  std::string_view weapon_type = kSpecialWeaponType;
  std::optional<int> direction{};  // none: by the unit's hand
  std::optional<ChainLevel> chain_level{};
};
// Starts it where the unit stands.
void start_move_swing(Battle& battle, std::string_view unit_id, const MoveSwing& swing);

// The nearest fighter in sight, unless a player is nearer still. Teammates count.
std::optional<Target> nearest_grab_target(const Battle& battle, std::string_view unit_id, Point from, double reach);
// An invulnerable unit slips a grab; an invulnerable fighter is held, unhurt.
bool can_be_grabbed(const Battle& battle, const std::optional<Target>& target);

// Past any guard. A fighter's death is scored.
void hurt(Battle& battle, const Target& target, double damage);
// Hurts and staggers the unit or the fighter that the target stands for, even where the two share an id.
void strike(Battle& battle, const Target& target, double damage, double stagger_ms);
// A number at the target, which names it only when it is a unit.
void show_damage(Battle& battle, const Target& target, double amount, std::optional<std::string_view> source_id = {});

// A harmless round that only shows a beam, or the warning of one.
struct Tracer {
  std::string_view kind{};
  double radius = 0.0;
  double life_ms = 0.0;
};
void spawn_tracer(Battle& battle, std::string_view unit_id, const Tracer& tracer, Point at, double angle);

// Whether a round is of this kind and was fired by this unit.
inline bool is_round_of(const FriendlyProjectile& round, std::string_view unit_id, std::string_view kind) {
  return round.kind == kind && round.source_id == unit_id;
}
// Copies of the active rounds that have a source and a kind that passes, safe to walk while the list changes.
std::vector<FriendlyProjectile> live_rounds(const Battle& battle, std::predicate<std::string_view> auto wanted) {
  std::vector<FriendlyProjectile> rounds;
  for (const FriendlyProjectile& round : battle.state.friendly_projectiles) {
    if (round.active && round.source_id && round.kind && wanted(*round.kind)) rounds.push_back(round);
  }
  return rounds;
}
// Neither view may point into a round.
void remove_rounds(Battle& battle, std::string_view unit_id, std::string_view kind);

// A press within a string of strikes. True when the next strike is due now; an early press queues `followup`, once.
bool press_rekka(Battle& battle, auto& rekka, TimerAction followup) {
  if (rekka.ready_in_ms <= 0.0) return true;
  if (!std::exchange(rekka.queued, true)) battle.schedule(std::move(followup), rekka.ready_in_ms);
  return false;
}

void age_rekkas(auto& rekkas) {
  rekkas.retain([](const std::string&, auto& rekka) {
    rekka.ready_in_ms = std::fmax(rekka.ready_in_ms - kTickMs, 0.0);
    rekka.window_ms -= kTickMs;
    return rekka.window_ms > 0.0 || rekka.queued;
  });
}

}  // namespace game::simulation
