#include "game/src/simulation/specials/supers.hpp"

#include <cmath>

#include "game/src/simulation/classes/agent/agent.hpp"
#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/classes/star/star.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/queries.hpp"

namespace game::simulation {
namespace {

constexpr int kBarrageGrenades = 8;
constexpr double kBarrageScatter = 0.5;  // radians, in all
constexpr double kBarrageNearest = 30.0;
constexpr double kBarrageDepth = 100.0;
constexpr double kBarrageFirstMs = 200.0;
constexpr double kBarrageIntervalMs = 180.0;
constexpr double kBarrageJitterMs = 100.0;
constexpr double kBarrageRadius = 50.0;
constexpr double kBarrageDamage = 40.0;
constexpr double kBarrageStunMs = 300.0;

// The striker's super: a ring of grenades that go off one after another.
void activate_grenade_barrage(Battle& battle, std::string_view unit_id) {
  battle.state.projections.spend_super_meter(unit_id);
  const ProjectionState* body = find_body(battle, unit_id);
  if (!body) return;

  SeededRng& rng = battle.state.rng;
  for (int i = 0; i < kBarrageGrenades; ++i) {
    const double angle = (rng.next_fraction() - 0.5) * kBarrageScatter + i * kTau / kBarrageGrenades;
    const double reach = rng.next_fraction() * kBarrageDepth + kBarrageNearest;
    const double jitter_ms = std::floor(rng.next_fraction() * kBarrageJitterMs);
    const Point at = point_along(position_of(*body), angle, reach);
    battle.schedule(GrenadeDetonate{std::string(unit_id), at.x, at.y, kBarrageRadius, kBarrageDamage, kBarrageStunMs},
                    kBarrageFirstMs + kBarrageIntervalMs * i + jitter_ms);
  }
}

void run_class_super(Battle& battle, std::string_view unit_id, UnitClass unit_class, Point aim) {
  switch (unit_class) {
    case UnitClass::Operator: return activate_genei_jin(battle, unit_id);
    case UnitClass::Striker: return activate_grenade_barrage(battle, unit_id);
    case UnitClass::Fighter: return activate_fighter_rush(battle, unit_id, aim);
    case UnitClass::Assassin: return activate_dead_mans_hand(battle, unit_id, aim);
    case UnitClass::Dictator: return activate_dictator_super(battle, unit_id, aim);
    case UnitClass::Witch: return activate_witch_super(battle, unit_id);
    case UnitClass::Vampire: return activate_vampire_super(battle, unit_id, aim);
    case UnitClass::Heiress: return activate_heiress_super(battle, unit_id);
    case UnitClass::Star: return activate_star_super(battle, unit_id, aim);
    case UnitClass::Agent: return activate_agent_super(battle, unit_id);
    case UnitClass::Sentinel:
    case UnitClass::Phantom:
    case UnitClass::Support: battle.state.projections.spend_super_meter(unit_id);
  }
}

}  // namespace

AugmentMods super_augment_mods(const Battle& battle, std::string_view unit_id) {
  return skill_tree::def_override(get_unit_skill_build(battle, unit_id), SocketId::Super).value_or(AugmentMods{});
}

double super_meter_required(const Battle& battle, std::string_view unit_id) {
  return kFullSuperMeter * super_augment_mods(battle, unit_id).super_cost_factor.value_or(1.0);
}

bool super_ready(const Battle& battle, std::string_view unit_id) {
  return skill_tree::socket_usable(get_unit_skill_build(battle, unit_id), SocketId::Super) &&
         battle.state.projections.get_super_meter(unit_id) >= super_meter_required(battle, unit_id);
}

void gain_super_meter(Battle& battle, std::string_view unit_id, double amount, MeterSource source) {
  if (battle.state.heiress_uncrowning.contains(unit_id) || battle.state.fighter_install.contains(unit_id)) return;
  const CompiledStats stats = unit_build_stats(battle, unit_id);
  double gain = amount * stats.super_gain_mult;
  if (source == MeterSource::Parry) gain *= stats.parry_meter_mult;
  battle.state.projections.add_super_meter(unit_id, gain);
}

void activate_super(Battle& battle, std::string_view unit_id, UnitClass unit_class, Point aim) {
  battle.result.super_activations.push_back({std::string(unit_id), std::string(json::name_of(unit_class))});
  battle.state.super_freeze_frames = super_augment_mods(battle, unit_id).no_freeze ? 0 : kSuperFreezeFrames;
  try_spend_bloodlust_echo(battle, unit_id, "S", aim);
  run_class_super(battle, unit_id, unit_class, aim);
}

}  // namespace game::simulation
