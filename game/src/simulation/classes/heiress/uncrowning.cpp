// Her super: while it burns her meter, and then her health, volleys rake the arena and every attack is a thrown saber.
#include <array>
#include <string>
#include <utility>

#include "game/src/simulation/classes/heiress/internal.hpp"
#include "game/src/simulation/specials/casting.hpp"

namespace game::simulation {
namespace {

using namespace heiress;

constexpr double kOpeningPoseMs = 900.0;
constexpr double kReformMs = 500.0;
constexpr double kMeterDrain = 0.2;         // per tick
constexpr double kHealthBurnPercent = 3.0;  // of her maximum, per second
constexpr double kSpecialMeterCost = 12.0;
constexpr double kSpecialHealthCost = 6.0;  // once the meter is empty

constexpr double kChainTimeoutMs = 600.0;
constexpr double kFullChargeMs = 600.0;
constexpr double kFullChargeRangeFactor = 1.6;
constexpr double kSaberRadius = 10.0;

struct SaberFan {
  std::string_view name;
  int count = 1;
  double spread = 0.0;  // half the fan, radians
  double speed = 0.0;
  double damage = 0.0;  // per saber
  double range = 0.0;
  double recovery_ms = 0.0;
};
constexpr std::array<SaberFan, 3> kSwingFans{{
    {"Sovereign Saber", 1, 0.0, 420.0, 30.0, 200.0, 260.0},
    {"Ember Fan", 5, 0.44, 480.0, 12.0, 180.0, 340.0},
    {"Triple Judgment", 3, 0.05, 920.0, 18.0, 260.0, 300.0},
}};
constexpr std::array<SaberFan, 3> kSpecialFans{{
    {"Sovereign Lance", 1, 0.0, 440.0, 52.0, 340.0, 320.0},
    {"Ember Storm", 8, 0.7, 500.0, 16.0, 300.0, 420.0},
    {"Triple Verdict", 3, 0.07, 940.0, 32.0, 440.0, 360.0},
}};

void toss(Battle& battle, std::string_view id, const SaberFan& fan, std::string_view anim, Point origin, Point aim) {
  const double centre = angle_to(origin, aim);
  for (int k = 0; k < fan.count; ++k) {
    const double angle = fan.count == 1 ? centre : centre + (2.0 * k / (fan.count - 1) - 1.0) * fan.spread;
    const double life_ms = fan.range / fan.speed * 1000.0;
    spawn_round(battle, id, {origin, angle, fan.speed, fan.damage, kSaberRadius, std::string(kSaberKind), life_ms});
  }
  recover_through(battle, id, kStyle, {fan.name, anim, origin, centre, fan.recovery_ms});
}

ChainStep chain_step_to(Battle& battle, std::string_view id, ChainLevel level) {
  battle.state.weapons.check_chain_timeout(id, battle.now(), kChainTimeoutMs);
  return battle.state.weapons.can_chain_to(id, level);
}

void release_saber(Battle& battle, std::string_view id, HeiressSuperCharge charge, Point aim) {
  const ChainStep step = chain_step_to(battle, id, charge.level);
  if (step == ChainStep::Refused) return;
  const double charged = bounded((battle.now() - charge.start_ms) / kFullChargeMs, 0.0, 1.0);
  SaberFan fan = kSwingFans[std::to_underlying(charge.level)];
  fan.range *= 1.0 + (kFullChargeRangeFactor - 1.0) * charged;
  drop_guard(battle, id);
  toss(battle, id, fan, json::name_of(charge.level), proj_pos(battle, id), aim);
  battle.state.weapons.advance_chain(id, charge.level, step, battle.now());
  std::uint32_t& swings = battle.state.heiress_uncrowning[id].swing_seq;
  swings = saturating_add(swings, 1);
}

void advance_uncrowning(Battle& battle, std::string_view id) {
  const ProjectionState* body = living_body(battle, id);
  if (!body) {
    battle.state.heiress_uncrowning.erase(id);
    battle.state.heiress_super_critical_edge.erase(id);
    return;
  }
  if (body->super_meter > 0.0) {
    battle.state.projections.drain_super_meter(id, kMeterDrain);
  } else if (unit_has_build_modifier(battle, id, Modifier::Abdication)) {
    return cancel_heiress_uncrowning(battle, id);
  } else {
    battle.state.projections.apply_melee_damage(id, body->max_hp * kHealthBurnPercent / 100.0 / 1000.0 * kTickMs);
  }
  HeiressUncrowning& uncrowning = battle.state.heiress_uncrowning[id];
  uncrowning.elapsed_ms += kTickMs;
  if (uncrowning.elapsed_ms > kOpeningPoseMs) run_volley_clock(battle, id, uncrowning);
}

}  // namespace

std::optional<double> get_heiress_uncrowning_ms(const Battle& battle, std::string_view id) {
  const HeiressUncrowning* uncrowning = battle.state.heiress_uncrowning.find(id);
  return uncrowning ? std::optional(uncrowning->elapsed_ms) : std::nullopt;
}

std::optional<std::uint32_t> get_heiress_uncrowning_swing_seq(const Battle& battle, std::string_view id) {
  const HeiressUncrowning* uncrowning = battle.state.heiress_uncrowning.find(id);
  return uncrowning ? std::optional(uncrowning->swing_seq) : std::nullopt;
}

bool heiress_throws_sabers(const Battle& battle, std::string_view id) {
  return get_heiress_uncrowning_ms(battle, id) >= kOpeningPoseMs;
}

void activate_heiress_super(Battle& battle, std::string_view id) {
  battle.schedule(HeiressUncrowningStart{std::string(id)}, battle.state.super_freeze_frames * kTickMs);
}

void fire_timer(Battle& battle, const HeiressUncrowningStart& start) {
  const std::string& id = start.unit_id;
  if (!living_body(battle, id)) return;
  battle.state.projections.apply_invuln(id, kOpeningPoseMs);
  battle.state.heiress_uncrowning.insert(id, {.seed = battle.state.frame_number});
  recover_through(battle, id, kStyle, {"The Uncrowning", "SUPER", proj_pos(battle, id), 0.0, kOpeningPoseMs});
}

void cancel_heiress_uncrowning(Battle& battle, std::string_view id) {
  if (!battle.state.heiress_uncrowning.erase(id)) return;
  battle.state.heiress_super_critical_edge.erase(id);
  battle.state.projections.set_super_meter(id, 0.0);
  remove_rounds(battle, id, kVolleyMarkKind);
  recover_through(battle, id, kStyle, {"Reform", "SUPER_REV", proj_pos(battle, id), 0.0, kReformMs});
}

void heiress::toss_special_sabers(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim) {
  ProjectionSystem& bodies = battle.state.projections;
  if (bodies.is_staggered(id) || battle.state.class_specials.get_cooldown(id, slot) > 0.0) return;
  commit_to_special(battle, id);
  battle.state.class_specials.start_cooldown(id, slot, UnitClass::Heiress);
  if (bodies.get_super_meter(id) > 0.0) {
    bodies.drain_super_meter(id, kSpecialMeterCost);
  } else {
    bodies.apply_melee_damage(id, kSpecialHealthCost);
  }
  toss(battle, id, kSpecialFans[std::to_underlying(slot)], json::name_of(slot), origin, aim);
}

void heiress_super_begin_charge(Battle& battle, std::string_view id, ChainLevel level) {
  if (battle.state.heiress_super_charge.contains(id) || chain_step_to(battle, id, level) == ChainStep::Refused) return;
  if (battle.state.projections.is_staggered(id)) {
    if (!battle.state.weapons.is_in_chain(id)) return;
    battle.state.projections.clear_stagger(id);
  }
  battle.state.heiress_super_charge.insert(id, {.level = level, .start_ms = battle.now()});
}

void advance_heiress_super_charge(Battle& battle, std::string_view id, const InputSnapshot& input) {
  if (!battle.state.heiress_super_charge.contains(id)) return;
  const bool interrupted = !heiress_throws_sabers(battle, id) || battle.state.projections.is_staggered(id);
  if (!interrupted && input.charge_held && !input.is_moving()) return;
  const HeiressSuperCharge charge = *battle.state.heiress_super_charge.take(id);
  if (!interrupted) release_saber(battle, id, charge, input.aim());
}

void heiress::update_uncrownings(Battle& battle) {
  for (const std::string& id : battle.state.heiress_uncrowning.keys()) advance_uncrowning(battle, id);
}

}  // namespace game::simulation
