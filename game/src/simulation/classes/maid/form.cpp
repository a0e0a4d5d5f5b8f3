// Maid form: twin blades and heavy weapons, paid for with meter and then with hit points. Also her rage record.
#include <algorithm>
#include <cmath>

#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/queries.hpp"

namespace game::simulation {
namespace {

constexpr double kTransformMs = 900.0;  // locked and invulnerable; also the shortest stay
constexpr double kReformMs = 500.0;
constexpr double kMeterPerTick = 0.2;
constexpr double kBurnPercentPerSecond = 3.0;
constexpr double kSprintMs = 400.0;

constexpr double kBladeSpread = 0.85;  // radians to either side of the aim
constexpr double kScissorArc = 1.3;
constexpr double kLevelCLunge = 90.0;
constexpr double kSecondBladeDelayMs = 90.0;
constexpr MeleeStats kPlainBlade{
    .damage = 20.0, .range = 80.0, .arc_width = kPi / 4.0, .swing_duration = 120.0, .knockback = 10.0};

constexpr double kRageStages[] = {30.0, 65.0, 100.0};

bool in_form(const Battle& battle, std::string_view unit_id) { return battle.state.maid_form.contains(unit_id); }

// A full meter, or three banked shadows turned into one.
bool fuel_form(Battle& battle, std::string_view unit_id) {
  if (battle.state.projections.get_super_meter(unit_id) >= kFullSuperMeter) return true;
  std::uint32_t* halves = battle.state.maid_shadow_halves.find(unit_id);
  if (!halves || *halves < kMaxShadowHalves) return false;
  *halves = 0;
  battle.state.projections.set_super_meter(unit_id, kFullSuperMeter);
  return true;
}

void try_enter_maid_form(Battle& battle, std::string_view unit_id) {
  const ProjectionState* body = living_body(battle, unit_id);
  if (!body || !is_class(battle, unit_id, UnitClass::Operator)) return;
  if (!fuel_form(battle, unit_id))
    return emit_maid_flash(battle, unit_id, "Need Super or 3 Shadows", position_of(*body));

  battle.state.maid_form.insert(unit_id, {});
  battle.state.projections.apply_recovery(unit_id, kTransformMs);
  battle.state.projections.apply_invuln(unit_id, kTransformMs);
  emit_maid_flash(battle, unit_id, "Shadow Form", position_of(*body));
}

void leave_maid_form(Battle& battle, std::string_view unit_id) {
  battle.state.maid_form.erase(unit_id);
  battle.state.projections.set_super_meter(unit_id, 0.0);
  battle.state.projections.apply_recovery(unit_id, kReformMs);
  if (const ProjectionState* body = find_body(battle, unit_id))
    emit_maid_flash(battle, unit_id, "Reform", position_of(*body));
}

MeleeStats blade_stats(const Battle& battle, std::string_view unit_id, ChainLevel level) {
  const WeaponLoadout* loadout = get_unit_loadout(battle, unit_id);
  if (!loadout || !loadout->primary.chain_moves) return kPlainBlade;
  const ChainMoves& moves = *loadout->primary.chain_moves;
  return (level == ChainLevel::A ? moves.a : level == ChainLevel::B ? moves.b : moves.c).stats;
}

}  // namespace

void toggle_maid_form(Battle& battle, std::string_view unit_id) {
  const MaidForm* form = battle.state.maid_form.find(unit_id);
  if (!form) {
    try_enter_maid_form(battle, unit_id);
  } else if (form->elapsed_ms >= kTransformMs) {
    leave_maid_form(battle, unit_id);
  }
}

bool maid_form_casting(const Battle& battle, std::string_view unit_id) {
  const double* until = battle.state.maid_form_cast_until.find(unit_id);
  return until && *until > battle.now() && in_form(battle, unit_id);
}

bool maid_smg_sprinting(const Battle& battle, std::string_view unit_id) {
  const MaidRage* rage = battle.state.maid_rage.find(unit_id);
  return rage && rage->last_smg_fire_ms && battle.now() - *rage->last_smg_fire_ms < kSprintMs &&
         in_form(battle, unit_id);
}

void shape_maid_form_swing(const Battle& battle, std::string_view unit_id, ChainLevel level, MeleeStats& stats,
                           double& angle, std::int8_t& side) {
  if (level == ChainLevel::A || !in_form(battle, unit_id)) return;
  const double aimed = angle;
  angle -= kBladeSpread * side;
  if (level == ChainLevel::B) {
    stats.arc_width = kScissorArc;
    side = static_cast<std::int8_t>(-side);
  } else {
    stats.lunge_distance = std::fmax(stats.lunge_distance.value_or(0.0), kLevelCLunge);
    stats.lunge_angle = aimed;
  }
}

void follow_with_second_blade(Battle& battle, std::string_view unit_id, ChainLevel level, Point aim, std::int8_t side,
                              double swing_ms) {
  if (!in_form(battle, unit_id)) return;
  MaidFormSecondBlade blade{.unit_id = std::string(unit_id),
                            .aim_x = aim.x,
                            .aim_y = aim.y,
                            .swing_dir = level == ChainLevel::B ? side : static_cast<std::int8_t>(-side),
                            .chain = std::string(json::name_of(level)),
                            .swing_ms = swing_ms,
                            .angle_offset = level == ChainLevel::A ? 0.0 : kBladeSpread * side};
  if (level == ChainLevel::B) {
    fire_timer(battle, blade);
  } else {
    battle.schedule(std::move(blade), kSecondBladeDelayMs);
  }
}

void fire_timer(Battle& battle, const MaidFormSecondBlade& blade) {
  const ProjectionState* body = living_body(battle, blade.unit_id);
  if (!body || !in_form(battle, blade.unit_id)) return;

  const ChainLevel level = json::enum_from_name<ChainLevel>(blade.chain).value_or(ChainLevel::A);
  MeleeStats stats = blade_stats(battle, blade.unit_id, level);
  if (level == ChainLevel::B) stats.arc_width = kScissorArc;
  if (blade.swing_ms > 0.0) stats.swing_duration = blade.swing_ms;
  battle.state.melee.start_swing(
      {.source_id = blade.unit_id,
       .stats = stats,
       .chain_level = level,
       .x = body->x,
       .y = body->y,
       .angle = angle_to(position_of(*body), {blade.aim_x, blade.aim_y}) + blade.angle_offset,
       .weapon_type = "katana",
       .swing_direction = blade.swing_dir});
}

void update_maid_forms(Battle& battle) {
  ProjectionSystem& bodies = battle.state.projections;
  battle.state.maid_form.retain([&](const std::string& unit_id, MaidForm& form) {
    const ProjectionState* body = living_body(battle, unit_id);
    if (!body) return false;
    if (body->super_meter > 0.0) {
      bodies.drain_super_meter(unit_id, kMeterPerTick);
    } else {
      bodies.apply_melee_damage(unit_id, body->max_hp * kBurnPercentPerSecond / 100.0 / 1000.0 * kTickMs);
    }
    form.elapsed_ms += kTickMs;
    return true;
  });
}

void note_maid_hp_seen(Battle& battle) {
  for (const Tavrin& unit : battle.roster) {
    const ProjectionState* body = unit.unit_class == UnitClass::Operator ? deployed_body(battle, unit.id) : nullptr;
    if (body) battle.state.maid_rage[unit.id].hp_seen = body->hp + body->bonus_hp;
  }
}

std::optional<std::uint8_t> get_maid_rage_stage(const Battle& battle, std::string_view unit_id) {
  if (!is_class(battle, unit_id, UnitClass::Operator)) return std::nullopt;
  const double points = battle.state.maid_rage.value_or(unit_id, {}).points;
  return static_cast<std::uint8_t>(std::ranges::count_if(kRageStages, [&](double stage) { return points >= stage; }));
}

}  // namespace game::simulation
