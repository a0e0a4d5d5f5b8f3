#include "game/src/systems/projection.hpp"

#include <cmath>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

constexpr double kStrikerHpFactor = 1.5;
constexpr double kBulletShareAtOnce = 0.1;
constexpr double kBulletShareAsBleed = 0.5;
constexpr double kBleedPerSecond = 0.1;  // of maximum hit points
constexpr double kMaxHeat = 100.0;
constexpr double kHeatEffect = 0.5;  // at full heat
constexpr double kActiveCoolingPerSecond = 50.0;
constexpr double kIdleCoolingPerSecond = 10.0;

template <class Record>
double member_or_zero(const OrderedMap<Record>& records, std::string_view id, double Record::* member) {
  const Record* record = records.find(id);
  return record ? record->*member : 0.0;
}

void activate_first_survivor(ProjectionSystem& system) {
  system.active_id.reset();
  for (const auto& [id, body] : system.projections) {
    if (!body.is_deployed) continue;
    system.set_active(id);
    return;
  }
}

}  // namespace

void ProjectionSystem::deploy(const Tavrin& unit, double x, double y) {
  double max_hp = unit.hp != 0.0 ? unit.hp : base_max_hp(unit.unit_class);
  if (unit.unit_class == UnitClass::Striker) max_hp = std::floor(max_hp * kStrikerHpFactor);
  const double max_ether = unit.ether != 0.0 ? unit.ether : base_max_ether(unit.unit_class);
  projections.insert(unit.id, {.tavrin_id = unit.id,
                               .x = x,
                               .y = y,
                               .hp = max_hp,
                               .max_hp = max_hp,
                               .ether = max_ether,
                               .max_ether = max_ether,
                               .is_deployed = true});
  combat_states.insert(unit.id, {});
  if (!active_id) set_active(unit.id);
  roster.insert(unit.id, unit);
}

void ProjectionSystem::restore_roster(std::span<const Tavrin> units) {
  for (const Tavrin& unit : units) {
    if (!roster.contains(unit.id)) roster.insert(unit.id, unit);
  }
}

std::vector<std::string> ProjectionSystem::update() {
  std::vector<std::string> deaths;
  for (auto&& [id, body] : projections) {
    if (!(body.is_deployed && body.hp <= 0.0)) continue;
    body.hp = 0.0;
    body.is_deployed = false;
    deaths.push_back(id);
    if (active_id == id) activate_first_survivor(*this);
  }
  return deaths;
}

void ProjectionSystem::set_active(std::string_view id) {
  if (ProjectionState* previous = active_id ? projections.find(*active_id) : nullptr) previous->is_active = false;
  if (ProjectionState* body = projections.find(id)) {
    body->is_active = true;
    active_id = std::string(id);
  }
}

void ProjectionSystem::move_projection(std::string_view id, double x, double y) {
  if (ProjectionState* body = projections.find(id)) {
    body->x = x;
    body->y = y;
  }
}

std::optional<UnitClass> ProjectionSystem::get_unit_class(std::string_view id) const {
  const Tavrin* unit = roster.find(id);
  return unit ? std::optional(unit->unit_class) : std::nullopt;
}

double ProjectionSystem::absorb_into_segment(std::string_view id, double amount) {
  ProjectionState* body = projections.find(id);
  if (amount <= 0.0 || !body || body->bonus_hp <= 0.0) return amount;
  const double taken = std::fmin(body->bonus_hp, amount);
  body->bonus_hp -= taken;
  bonus_absorbed[id] += taken;
  return amount - taken;
}

void ProjectionSystem::apply_melee_damage(std::string_view id, double amount) {
  const double through = absorb_into_segment(id, amount);
  if (ProjectionState* body = projections.find(id)) body->hp -= through;
}

void ProjectionSystem::apply_bullet_damage(std::string_view id, double damage) {
  apply_melee_damage(id, kBulletShareAtOnce * damage);
  if (ProjectionState* body = projections.find(id)) body->bleed_hp += kBulletShareAsBleed * damage;
}

std::vector<BleedDrain> ProjectionSystem::drain_bleed(double dt) {
  std::vector<BleedDrain> drains;
  if (dt <= 0.0) return drains;
  for (auto&& [id, body] : projections) {
    if (!(body.bleed_hp > 0.0 && body.is_deployed)) continue;
    const double due = std::fmin(body.bleed_hp, body.max_hp * kBleedPerSecond * dt / 1000.0);
    const double amount = std::fmin(due, std::fmax(body.hp - 1.0, 0.0));
    if (amount <= 0.0) {
      body.bleed_hp = 0.0;
      continue;
    }
    body.bleed_hp -= amount;
    body.hp -= absorb_into_segment(id, amount);
    drains.push_back({id, amount});
  }
  return drains;
}

void ProjectionSystem::grant_bonus_hp(std::string_view id, double amount) {
  if (ProjectionState* body = projections.find(id)) {
    body->bonus_hp += amount;
    body->bonus_hp_max += amount;
  }
}

void ProjectionSystem::heal_hp(std::string_view id, double amount) {
  ProjectionState* body = projections.find(id);
  if (body && body->hp > 0.0) body->hp = std::fmin(body->hp + amount, body->max_hp);
}

bool ProjectionSystem::spend_hp(std::string_view id, double cost) {
  ProjectionState* body = projections.find(id);
  if (!(body && cost < body->hp)) return false;
  body->hp -= cost;
  return true;
}

void ProjectionSystem::regen_ether(std::string_view id, double amount) {
  if (ProjectionState* body = projections.find(id)) body->ether = std::fmin(body->ether + amount, body->max_ether);
}

bool ProjectionSystem::spend_ether(std::string_view id, double cost) {
  ProjectionState* body = projections.find(id);
  if (!(body && cost <= body->ether)) return false;
  body->ether -= cost;
  return true;
}

double ProjectionSystem::get_super_meter(std::string_view id) const {
  return member_or_zero(projections, id, &ProjectionState::super_meter);
}

void ProjectionSystem::set_super_meter(std::string_view id, double value) {
  if (ProjectionState* body = projections.find(id)) body->super_meter = bounded(value, 0.0, kFullSuperMeter);
}

void ProjectionSystem::add_super_meter(std::string_view id, double amount) {
  if (ProjectionState* body = projections.find(id)) {
    body->super_meter = std::fmin(body->super_meter + amount, kFullSuperMeter);
  }
}

void ProjectionSystem::drain_super_meter(std::string_view id, double amount) {
  if (ProjectionState* body = projections.find(id)) body->super_meter = std::fmax(body->super_meter - amount, 0.0);
}

bool ProjectionSystem::spend_super_meter(std::string_view id) {
  if (!(get_super_meter(id) >= kFullSuperMeter)) return false;
  set_super_meter(id, 0.0);
  return true;
}

void ProjectionSystem::update_heat(double dt) {
  for (auto&& [id, state] : combat_states) {
    const ProjectionState* body = projections.find(id);
    if (!body || !body->is_deployed) continue;
    const double per_second = active_id == id ? kActiveCoolingPerSecond : kIdleCoolingPerSecond;
    state.heat = std::fmax(state.heat - per_second * dt / 1000.0, 0.0);
  }
}

void ProjectionSystem::add_heat(std::string_view id, double amount) {
  if (CombatState* state = combat_states.find(id)) state->heat = std::fmin(state->heat + amount, kMaxHeat);
}

double ProjectionSystem::get_heat(std::string_view id) const {
  return member_or_zero(combat_states, id, &CombatState::heat);
}

double ProjectionSystem::get_heat_damage_multiplier(std::string_view id) const {
  return 1.0 - kHeatEffect * get_heat(id) / kMaxHeat;
}

double ProjectionSystem::get_heat_vulnerability_multiplier(std::string_view id) const {
  return 1.0 + kHeatEffect * get_heat(id) / kMaxHeat;
}

void ProjectionSystem::apply_stagger(std::string_view id, double ms) {
  if (CombatState* state = combat_states.find(id)) {
    state->stagger_timer = std::fmax(state->stagger_timer, ms);
    state->recovery_timer = 0.0;
  }
}

void ProjectionSystem::apply_recovery(std::string_view id, double ms) {
  if (CombatState* state = combat_states.find(id)) {
    state->stagger_timer = std::fmax(state->stagger_timer, ms);
    state->recovery_timer = std::fmax(state->recovery_timer, ms);
  }
}

void ProjectionSystem::clear_stagger(std::string_view id) {
  if (CombatState* state = combat_states.find(id)) state->stagger_timer = state->recovery_timer = 0.0;
}

void ProjectionSystem::apply_invuln(std::string_view id, double ms) {
  if (CombatState* state = combat_states.find(id)) state->invuln_timer = ms;
}

bool ProjectionSystem::is_staggered(std::string_view id) const {
  return member_or_zero(combat_states, id, &CombatState::stagger_timer) > 0.0;
}

bool ProjectionSystem::is_recovering(std::string_view id) const {
  return member_or_zero(combat_states, id, &CombatState::recovery_timer) > 0.0;
}

bool ProjectionSystem::is_invuln(std::string_view id) const {
  return member_or_zero(combat_states, id, &CombatState::invuln_timer) > 0.0;
}

double ProjectionSystem::get_melee_cooldown(std::string_view id) const {
  return member_or_zero(combat_states, id, &CombatState::melee_cooldown);
}

void ProjectionSystem::set_melee_cooldown(std::string_view id, double ms) {
  if (CombatState* state = combat_states.find(id)) state->melee_cooldown = ms;
}

void ProjectionSystem::reduce_melee_cooldown(std::string_view id, double dt) {
  CombatState* state = combat_states.find(id);
  if (!state) return;
  for (double* timer : {&state->melee_cooldown, &state->stagger_timer, &state->recovery_timer, &state->invuln_timer}) {
    *timer = std::fmax(*timer - dt, 0.0);
  }
}

}  // namespace game::systems
