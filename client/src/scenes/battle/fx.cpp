#include "client/src/scenes/battle/fx.hpp"

#include <cmath>

#include "client/src/characters.hpp"
#include "client/src/lists.hpp"
#include "game/src/systems/assassin_poker.hpp"

namespace client::scenes::battle {
namespace {

using game::systems::barrett_is_heavy;
using game::systems::is_barrett_kind;

constexpr double kBlockSparkMs = 220.0;
constexpr double kSameLineRadians = 0.06;

double jitter_of(const protocol::MeleeHitEvent& hit) {
  const double noise = std::sin(hit.knockback_angle * 37.719 + hit.y * 78.233 + hit.x * 12.9898) * 43758.5453;
  return clamp01(std::fabs(noise - std::trunc(noise)));
}

void spawn_melee_hit(FxSystem& system, const ServerFrame& frame, const protocol::MeleeHitEvent& hit) {
  const Vec2 at = position_of(hit);
  if (hit.blocked == true) return system.push(fx::BlockSpark{hit.knockback_angle}, at, kBlockSparkMs);

  const ServerFrameUnit* source = hit.source ? frame.find_unit(*hit.source) : nullptr;
  const double jitter = jitter_of(hit);
  system.push(fx::Hit{.weapon = hit.weapon_type.value_or(""),
                      .source_class = std::string(source ? characters::art_name(source->unit_class) : ""),
                      .angle = hit.knockback_angle,
                      .jitter = jitter,
                      .kind = hit.critical == true ? HitKind::Critical : HitKind::Normal},
              at, 160.0 + 80.0 * jitter);
  if (hit.blood == true) system.push(fx::Blood{hit.knockback_angle, jitter}, at, 600.0);
}

double combo_scaling(const ServerFrame& frame, const protocol::DamageNumberEvent& damage) {
  using protocol::ComboInfo;
  const ComboInfo* combo = damage.victim_id ? find_by(frame.combos, &ComboInfo::victim_id, damage.victim_id)
                                            : find_by(frame.combos, &ComboInfo::attacker_id, damage.source_id);
  return combo ? combo->scaling : 1.0;
}

void spawn_special_flash(FxSystem& system, const protocol::SpecialFlashEvent& flash) {
  const std::string& name = flash.move_name;
  const double number = flash.attack_angle;  // the markers send their radius in it
  const auto push = [&](FxKind kind, double life_ms) { system.push(std::move(kind), position_of(flash), life_ms); };

  if (name.empty() || name == "Bolt Ready" || name.starts_with("DRAW ")) return;
  if (name == "Panty Flash") return push(fx::PantyFlash{}, 1000.0);
  if (name == "Link Window") return push(fx::LinkWindow{number}, 160.0);
  if (name == "Charge Ready") return push(fx::ChargeReady{}, 160.0);
  if (name == "Charge Break") return push(fx::ChargeBreak{number}, 420.0);
  if (name == "Perfect Link") return push(fx::PerfectLinkFlash{}, 380.0);
  if (name == "Shadow Guard") return push(fx::ShadowGuard{}, 340.0);
  if (name == "Witch Charging") return push(fx::WitchCharging{}, 160.0);
  if (name == "Orbital Marker") return push(fx::OrbitalMarker{number}, 900.0);
  if (name == "Orbital Impact") return push(fx::OrbitalImpact{number}, 320.0);
  if (name == "Unblockable Tell") return push(fx::UnblockableTell{}, 200.0);
  if (name == "Artillery Marker") return push(fx::ArtilleryMarker{number}, 1200.0);

  if (characters::is_card_table_flash(name)) push(fx::PokerFlash{}, 420.0);
  if (name == "Passata-Sotto") push(fx::PassataSotto{number}, 260.0);
  if (name == "CRITICAL") push(fx::CriticalFlash{}, 450.0);
  push(fx::MoveText{name}, 800.0);
  if (flash.special_type == "grab") push(fx::GrabFlash{}, 360.0);
}

std::optional<Vec2> place_of_death(const FxSystem& system, const ServerFrame& frame, std::string_view id) {
  if (const auto* unit = frame.find_unit(id)) return position_of(*unit);
  if (const Vec2* last = system.last_pos.find(id)) return *last;
  if (const auto* fighter = frame.find_fighter(id)) return position_of(*fighter);
  return std::nullopt;
}

void remember_positions(FxSystem& system, const ServerFrame& frame) {
  for (const ServerFrameUnit& unit : frame.units) {
    if (is_alive(unit)) system.last_pos.insert(unit.id, position_of(unit));
  }
  // Backwards, so that the first fighter of an id counts.
  for (auto fighter = frame.fighters.rbegin(); fighter != frame.fighters.rend(); ++fighter) {
    system.last_pos.insert(fighter->id, position_of(*fighter));
  }
}

}  // namespace

void FxSystem::push(FxKind kind, Vec2 at, double life_ms) {
  keep_last(effects, kMaxEffects - 1);
  effects.push_back({.kind = std::move(kind), .x = at.x, .y = at.y, .life = life_ms});
}

void FxSystem::spawn_from_events(const ServerFrame& frame, const ArenaState* arena) {
  const auto each_visible = [&](const auto& list, auto spawn) {
    for (const auto& event : list) {
      if (position_visible(frame, arena, event.x, event.y)) spawn(event);
    }
  };
  const auto push_each = [&](const auto& list, double life_ms, auto kind_of) {
    each_visible(list, [&](const auto& event) { push(kind_of(event), position_of(event), life_ms); });
  };

  const protocol::ServerFrameEvents& events = frame.events;
  each_visible(events.melee_hits, [&](const auto& hit) { spawn_melee_hit(*this, frame, hit); });
  push_each(events.block_effects, kBlockSparkMs,
            [](const auto& block) { return fx::BlockSpark{block.knockback_angle}; });
  push_each(events.explosions, 450.0, [](const auto& explosion) { return fx::Blast{explosion.radius}; });
  push_each(events.parry_flashes, 350.0, [](const auto&) { return fx::ParryFlash{}; });
  push_each(events.damage_numbers, 900.0, [&](const auto& damage) {
    return fx::DamageNumber{damage.amount, combo_scaling(frame, damage), damage.is_combo_finisher == true};
  });
  push_each(events.graze_flashes, 300.0, [](const auto&) { return fx::GrazeSpark{}; });
  push_each(events.combo_techs, 500.0, [](const auto& tech) { return fx::TechFlash{tech.angle}; });
  push_each(events.directional_impacts, 260.0, [](const auto& impact) { return fx::DirectionalImpact{impact.angle}; });
  each_visible(events.special_flashes, [&](const auto& flash) { spawn_special_flash(*this, flash); });

  for (const std::string& id : events.deaths) {
    const auto at = place_of_death(*this, frame, id);
    if (!at || !position_visible(frame, arena, at->x, at->y)) continue;
    push(fx::DeathBurst{}, *at, 500.0);
    push(fx::DeathMark{}, *at, 1500.0);
  }
  remember_positions(*this, frame);
}

// Frames give shots no ids, so a shot is known again by flying the same way, no further back than before.
void FxSystem::track_barrett(std::span<const protocol::ServerFrameProjectile> projectiles) {
  for (const protocol::ServerFrameProjectile& shot : projectiles) {
    if (!shot.kind) continue;
    if (!barrett_is_heavy(*shot.kind) && shot.kind != "sniper_mega" && shot.kind != "sniper") continue;

    const Vec2 at = position_of(shot);
    const Vec2 velocity{shot.vx, shot.vy};
    const double angle = velocity.angle();
    auto trail = std::ranges::find_if(trails, [&](const TracerTrail& known) {
      return std::fabs(game::utils::wrap_angle(known.angle - angle)) <= kSameLineRadians &&
             dot(at - known.head, direction(angle)) >= -1.0;
    });
    if (trail == trails.end()) trail = trails.insert(trails.end(), {.start = at, .angle = angle});
    *trail = {.start = trail->start,
              .head = at,
              .angle = trail->angle,
              .speed = velocity.length(),
              .plain = !is_barrett_kind(*shot.kind)};
  }
  for (TracerTrail& trail : trails) {
    if (trail.age <= 0.0 || trail.advanced) continue;
    trail.head = trail.head + direction(trail.angle) * (trail.speed * game::utils::kTickMs / 1000.0);
    trail.advanced = true;
  }
}

void FxSystem::age(double dt) {
  for (Fx& effect : effects) effect.age += dt;
  std::erase_if(effects, [](const Fx& effect) { return effect.age >= effect.life; });
  for (TracerTrail& trail : trails) trail.age += dt;
  std::erase_if(trails, [](const TracerTrail& trail) { return trail.age >= TracerTrail::kLifeMs; });
}

}  // namespace client::scenes::battle
