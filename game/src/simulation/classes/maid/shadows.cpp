// Perfect links bank shadows; shadows guard her and echo her attacks; Genei Jin gives her two that hit in earnest.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/casting.hpp"
#include "game/src/simulation/specials/class_moves.hpp"
#include "game/src/simulation/specials/supers.hpp"

namespace game::simulation {
namespace {

constexpr double kLinkWindowMs = 50.0;
constexpr double kCashbackEther = 4.0;
constexpr std::uint32_t kHalvesPerShadow = 2;

struct ShadowPost {
  Point offset;  // from her body, whichever way she faces
  double echo_at_ms = 0.0;
};
constexpr std::uint32_t kMaxShadows = 2;
constexpr ShadowPost kPosts[kMaxShadows] = {{{-30.0, -22.0}, 150.0}, {{-30.0, 22.0}, 300.0}};
constexpr double kEchoQueueMs = 350.0;

constexpr MeleeStats kUnarmedEcho{.damage = 15.0,
                                  .range = 40.0,
                                  .arc_width = kPi / 4.0,
                                  .swing_duration = 200.0,
                                  .cooldown = 400.0,
                                  .knockback = 15.0};

constexpr double kGeneiJinMs = 7000.0;
constexpr double kGeneiJinMeterPerMs = 1.0 / 70.0;
constexpr double kGeneiJinMeterPerTick = kTickMs / 70.0;

Point beside(const ProjectionState& body, const ShadowPost& post) {
  return {body.x + post.offset.x, body.y + post.offset.y};
}

void flash_at_post(Battle& battle, std::string_view unit_id, std::string_view text, std::uint32_t shadow) {
  const ProjectionState* body = find_body(battle, unit_id);
  if (body) emit_maid_flash(battle, unit_id, text, beside(*body, kPosts[std::min(shadow, kMaxShadows - 1)]));
}

bool is_perfect(const Battle& battle, std::string_view unit_id, const CancelledSwing& swing) {
  const double opens = link_delay_ms(swing.level);
  const double closes = opens + kLinkWindowMs + unit_build_stats(battle, unit_id).perfect_window_bonus_ms;
  return swing.past_halfway_ms >= opens && swing.past_halfway_ms <= closes;
}

void bank_halves(Battle& battle, std::string_view unit_id, std::uint64_t gained) {
  std::uint32_t& halves = battle.state.maid_shadow_halves[unit_id];
  halves = static_cast<std::uint32_t>(std::min<std::uint64_t>(halves + gained, kMaxShadowHalves));
}

// Always her base move, even while she is in form.
void echo_special(Battle& battle, const std::string& unit_id, const GeneiJinAttack& attack, const ShadowPost& post) {
  if (!deployed_body(battle, unit_id)) return;
  const SpecialSlot slot = json::enum_from_name<SpecialSlot>(*attack.special).value_or(SpecialSlot::C);
  const SpecialMoveDef def = with_special_skills(battle, unit_id, get_special_def(UnitClass::Operator, slot));
  if (!def.ray_width) return schedule_stomp(battle, unit_id, def, post.offset);

  ActiveRaySpecial ray = ActiveRaySpecial::cast(unit_id, def, attack.angle);
  ray.hit_ids = {unit_id};
  ray.echo_offset = {post.offset.x, post.offset.y};
  battle.state.active_ray_specials.push_back(std::move(ray));
}

// Always the weapon's basic swing, whatever level she swung.
void echo_swing(Battle& battle, const std::string& unit_id, const GeneiJinAttack& attack, const ShadowPost& post) {
  const ProjectionState* body = find_body(battle, unit_id);
  if (!body) return;
  const Point at = beside(*body, post);
  SwingStart swing{.source_id = fmt::format("clone_{}_{}", unit_id, post.offset.y),
                   .stats = kUnarmedEcho,
                   .x = at.x,
                   .y = at.y,
                   .angle = attack.angle};
  if (const WeaponLoadout* loadout = get_unit_loadout(battle, unit_id)) {
    swing.stats = loadout->primary.stats;
    swing.stats.damage = std::floor(swing.stats.damage * kEchoDamageShare);
    swing.weapon_type = json::name_of(loadout->primary.type);
  }
  battle.state.melee.start_swing(std::move(swing)).hit_ids.push_back(unit_id);
}

// Newest attack first. Each window is one tick wide, so each shadow echoes each attack once.
void advance_echoes(Battle& battle, const std::string& unit_id, std::vector<GeneiJinAttack>& queue,
                    std::uint32_t shadows) {
  for (auto attack = queue.rbegin(); attack != queue.rend(); ++attack) {
    attack->elapsed += kTickMs;
    for (const ShadowPost& post : std::span(kPosts).first(std::min(shadows, kMaxShadows))) {
      if (attack->elapsed >= post.echo_at_ms && attack->elapsed < post.echo_at_ms + kTickMs) {
        (attack->special ? echo_special : echo_swing)(battle, unit_id, *attack, post);
      }
    }
  }
  std::erase_if(queue, [](const GeneiJinAttack& attack) { return attack.elapsed >= kEchoQueueMs; });
}

}  // namespace

void emit_maid_flash(Battle& battle, std::string_view unit_id, std::string_view text, Point at) {
  emit_move_flash(battle, unit_id, {UnitClass::Operator}, {.text = text, .at = at});
}

void note_maid_link(Battle& battle, std::string_view unit_id, std::optional<CancelledSwing> cancelled, Point at) {
  if (!cancelled || battle.replaying_buffered_press || !is_class(battle, unit_id, UnitClass::Operator)) return;
  const SkillBuild* build = get_unit_skill_build(battle, unit_id);
  if (!skill_tree::socket_usable(build, SocketId::PerfectLink) || !is_perfect(battle, unit_id, *cancelled)) return;

  if (skill_tree::build_has_modifier(build, Modifier::Cashback))
    battle.state.projections.regen_ether(unit_id, kCashbackEther);
  emit_maid_flash(battle, unit_id, "Perfect Link", at);
  if (!skill_tree::socket_usable(build, SocketId::ShadowBank)) return;

  const std::uint32_t before = battle.state.maid_shadow_halves.value_or(unit_id, 0);
  bank_halves(battle, unit_id, 1);
  if (before < kMaxShadowHalves && (before + 1) % kHalvesPerShadow == 0)
    emit_maid_flash(battle, unit_id, "Shadow Gained", at);
}

void try_summon_shadow(Battle& battle, std::string_view unit_id) {
  GameSimulationState& state = battle.state;
  std::uint32_t* halves = state.maid_shadow_halves.find(unit_id);
  if (!halves || *halves < kHalvesPerShadow || !is_class(battle, unit_id, UnitClass::Operator)) return;
  MaidShadows& shadows = state.maid_shadows[unit_id];
  if (shadows.count >= kMaxShadows) return;

  *halves -= kHalvesPerShadow;
  if (*halves == 0) state.maid_shadow_halves.erase(unit_id);
  flash_at_post(battle, unit_id, "Shadow Summon", shadows.count++);
}

bool maid_shadow_absorbs(Battle& battle, std::string_view unit_id) {
  MaidShadows* shadows = battle.state.maid_shadows.find(unit_id);
  if (!shadows || shadows->count == 0 || battle.state.genei_jin_state.contains(unit_id)) return false;
  flash_at_post(battle, unit_id, "Shadow Guard", --shadows->count);
  return true;
}

void queue_clone_echo(Battle& battle, std::string_view unit_id, std::optional<SpecialSlot> slot, double angle) {
  GeneiJinAttack attack{.angle = angle};
  if (slot) attack.special = json::name_of(*slot);
  if (GeneiJinEntry* genei_jin = battle.state.genei_jin_state.find(unit_id)) {
    genei_jin->attack_queue.push_back(std::move(attack));
  } else if (MaidShadows* shadows = battle.state.maid_shadows.find(unit_id); shadows && shadows->count > 0) {
    shadows->attack_queue.push_back(std::move(attack));
  }
}

bool echo_suppresses_hitstun(const Battle& battle, std::string_view attacker_id) {
  if (!is_clone_id(attacker_id)) return false;
  const std::string owner_id = resolve_clone_id(attacker_id);
  return !is_class(battle, owner_id, UnitClass::Heiress) && !battle.state.genei_jin_state.contains(owner_id);
}

void activate_genei_jin(Battle& battle, std::string_view unit_id) {
  GameSimulationState& state = battle.state;
  MaidShadows& shadows = state.maid_shadows[unit_id];
  if (shadows.count > 0) bank_halves(battle, unit_id, std::uint64_t{kHalvesPerShadow} * shadows.count);
  shadows = {.count = kMaxShadows};

  const AugmentMods mods = super_augment_mods(battle, unit_id);
  const double duration_ms = kGeneiJinMs * mods.super_duration_factor.value_or(1.0);
  if (mods.super_cost_factor) {
    // The meter is cut to what the shorter run drains, so that both end together.
    const double excess = state.projections.get_super_meter(unit_id) - duration_ms * kGeneiJinMeterPerMs;
    if (excess > 0.0) state.projections.drain_super_meter(unit_id, excess);
  }
  state.genei_jin_state.insert(unit_id, {.remaining_ms = duration_ms});
}

void update_genei_jin(Battle& battle) {
  battle.state.genei_jin_state.retain([&](const std::string& unit_id, GeneiJinEntry& genei_jin) {
    battle.state.projections.drain_super_meter(unit_id, kGeneiJinMeterPerTick);
    genei_jin.remaining_ms -= kTickMs;
    if (genei_jin.remaining_ms <= 0.0 || battle.state.projections.get_super_meter(unit_id) <= 0.0) return false;
    advance_echoes(battle, unit_id, genei_jin.attack_queue, kMaxShadows);
    return true;
  });
}

void update_maid_shadows(Battle& battle) {
  battle.state.maid_shadows.retain([&](const std::string& unit_id, MaidShadows& shadows) {
    if (shadows.count == 0 && shadows.attack_queue.empty()) return false;
    advance_echoes(battle, unit_id, shadows.attack_queue, deployed_body(battle, unit_id) ? shadows.count : 0);
    return true;
  });
}

}  // namespace game::simulation
