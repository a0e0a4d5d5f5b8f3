#include "game/src/systems/special_moves.hpp"

#include <algorithm>
#include <array>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

using enum SpecialType;

constexpr std::size_t kSlots = 3;

// clang-format off

// By class, then by slot.
const std::array<SpecialMoveDef, 39> kBaseMoves{{
    {.id = "operator_A", .name = "Elbow Strike", .special_type = Melee,
     .ether_cost = 8, .recovery_ms = 200, .block_advantage_ms = 80,
     .melee_stats = MeleeStats{.damage = 25, .range = 50, .arc_width = kPi / 8, .swing_duration = 100,
                               .knockback = 12, .lunge_distance = 60, .block_advantage_ms = 80},
     .ray_width = 12},
    {.id = "operator_B", .name = "Tetsuzanko", .special_type = Melee,
     .ether_cost = 12, .recovery_ms = 400, .cooldown_ms = 420, .block_advantage_ms = -250,
     .melee_stats = MeleeStats{.damage = 30, .range = 25, .arc_width = kPi / 5, .swing_duration = 180,
                               .knockback = 60, .lunge_distance = 112, .hit_recovery_ms = 150,
                               .block_advantage_ms = -250},
     .ray_width = 20, .projectile_invuln = true},
    {.id = "operator_C", .name = "Howling Stomp", .special_type = Melee,
     .ether_cost = 18, .recovery_ms = 400, .block_advantage_ms = 80,
     .melee_stats = MeleeStats{.damage = 35, .range = 60, .arc_width = kPi, .swing_duration = 350,
                               .knockback = 8, .lunge_distance = 0, .block_advantage_ms = 80},
     .stun_duration_ms = 600, .aoe_radius = 60},
    {.id = "striker_A", .name = "Frag Grenade", .special_type = Projectile,
     .ether_cost = 15, .recovery_ms = 400, .cooldown_ms = 2000,
     .projectile_speed = 180, .projectile_damage = 25, .aoe_radius = 60, .fuse_ms = 1500, .stun_duration = 300},
    {.id = "striker_B", .name = "C4 Plant", .special_type = Placement,
     .ether_cost = 10, .recovery_ms = 300,
     .aoe_radius = 80, .stun_duration = 400, .placement_type = PlacementType::C4, .placement_damage = 50,
     .placement_duration_ms = -1, .placement_max_count = 1},
    {.id = "striker_C", .name = "Semtex", .special_type = Projectile,
     .ether_cost = 18, .recovery_ms = 800, .cooldown_ms = 4000,
     .projectile_speed = 250, .projectile_damage = 30, .aoe_radius = 50, .fuse_ms = 1200, .stun_duration = 500},
    {.id = "sentinel_A", .name = "Backstep Counter", .special_type = Movement,
     .ether_cost = 10, .recovery_ms = 300,
     .move_distance = 80, .move_duration_ms = 200, .invuln_duration_ms = 200, .counter_on_hit = true,
     .counter_melee_stats = MeleeStats{.damage = 40, .range = 60, .arc_width = kPi / 3, .swing_duration = 150,
                                       .knockback = 20}},
    {.id = "sentinel_B", .name = "Slide Tackle", .special_type = Movement,
     .ether_cost = 12, .recovery_ms = 500, .block_advantage_ms = -150,
     .melee_stats = MeleeStats{.damage = 20, .range = 40, .arc_width = kPi / 2, .swing_duration = 250,
                               .knockback = 25, .block_advantage_ms = -150},
     .move_distance = 120, .move_duration_ms = 250, .invuln_duration_ms = 0},
    {.id = "sentinel_C", .name = "Parry Riposte", .special_type = Melee,
     .ether_cost = 15, .recovery_ms = 600, .cooldown_ms = 3000,
     .melee_stats = MeleeStats{.damage = 50, .range = 60, .arc_width = kPi / 4, .swing_duration = 200,
                               .knockback = 25}},
    {.id = "phantom_A", .name = "Backstab", .special_type = Movement,
     .ether_cost = 20, .recovery_ms = 500, .cooldown_ms = 2500,
     .melee_stats = MeleeStats{.damage = 55, .range = 45, .arc_width = kPi / 5, .swing_duration = 100,
                               .knockback = 15},
     .move_distance = 0, .move_duration_ms = 150, .invuln_duration_ms = 150},
    {.id = "phantom_B", .name = "Throat Slit", .special_type = Grab,
     .ether_cost = 15, .recovery_ms = 400, .cooldown_ms = 3000,
     .grab_range = 35, .grab_damage = 45, .grab_duration_ms = 400},
    {.id = "phantom_C", .name = "Poison Dart", .special_type = Projectile,
     .ether_cost = 12, .recovery_ms = 300, .cooldown_ms = 2000,
     .projectile_speed = 400, .projectile_damage = 8, .dot_damage = 5, .dot_duration_ms = 3000, .dot_tick_ms = 500},
    {.id = "support_A", .name = "Proximity Mine", .special_type = Placement,
     .ether_cost = 15, .recovery_ms = 400, .cooldown_ms = 1500,
     .aoe_radius = 50, .placement_type = PlacementType::Mine, .placement_damage = 35,
     .placement_duration_ms = 15000, .placement_max_count = 2, .trigger_radius = 30},
    {.id = "support_B", .name = "Barrier Wall", .special_type = Placement,
     .ether_cost = 18, .recovery_ms = 500, .cooldown_ms = 6000,
     .placement_type = PlacementType::Barrier, .placement_duration_ms = 5000, .barrier_width = 80,
     .barrier_height = 20},
    {.id = "support_C", .name = "Turret", .special_type = Placement,
     .ether_cost = 25, .recovery_ms = 600, .cooldown_ms = 10000,
     .placement_type = PlacementType::Turret, .placement_duration_ms = 8000, .placement_max_count = 1,
     .turret_fire_rate = 3, .turret_damage = 6, .turret_range = 150},
    {.id = "fighter_A", .name = "Fukiage", .special_type = Melee,
     .ether_cost = 14, .recovery_ms = 400, .block_advantage_ms = -150,
     .melee_stats = MeleeStats{.damage = 28, .range = 70, .arc_width = kPi / 4, .swing_duration = 180,
                               .knockback = 45, .block_advantage_ms = -150},
     .stun_duration_ms = 500},
    {.id = "fighter_B", .name = "Seichusen", .special_type = Movement,
     .ether_cost = 15, .recovery_ms = 450, .block_advantage_ms = -100,
     .melee_stats = MeleeStats{.damage = 32, .range = 45, .arc_width = kPi / 2, .swing_duration = 220,
                               .knockback = 20, .block_advantage_ms = -100},
     .move_distance = 140, .move_duration_ms = 220, .invuln_duration_ms = 0},
    {.id = "fighter_C", .name = "Karakusa", .special_type = Grab,
     .ether_cost = 16, .recovery_ms = 400, .cooldown_ms = 800,
     .grab_range = 40, .grab_damage = 20, .grab_duration_ms = 1000},
    {.id = "assassin_A", .name = "Kunai Cast", .special_type = Projectile,
     .ether_cost = 40, .recovery_ms = 300, .cooldown_ms = 450,
     .projectile_speed = 650, .projectile_damage = 0},
    {.id = "assassin_B", .name = "Shadow Lunge", .special_type = Movement,
     .ether_cost = 0, .recovery_ms = 400, .cooldown_ms = 700, .block_advantage_ms = -200,
     .melee_stats = MeleeStats{.damage = 30, .range = 45, .arc_width = kPi / 3, .swing_duration = 180,
                               .knockback = 30, .lunge_distance = 140, .block_advantage_ms = -200},
     .move_distance = 120, .move_duration_ms = 150, .invuln_duration_ms = 150},
    {.id = "assassin_C", .name = "Table Stakes", .special_type = Melee,
     .ether_cost = 0, .recovery_ms = 200},
    {.id = "dictator_A", .name = "Roundhouse Kick", .special_type = Melee,
     .ether_cost = 8, .recovery_ms = 220, .cooldown_ms = 900, .block_advantage_ms = -60,
     .melee_stats = MeleeStats{.damage = 30, .range = 60, .arc_width = 7 * kPi / 10, .swing_duration = 170,
                               .knockback = 45, .lunge_distance = 0, .block_advantage_ms = -60}},
    {.id = "dictator_B", .name = "Domination", .special_type = Melee,
     .ether_cost = 16, .recovery_ms = 700, .cooldown_ms = 2500, .block_advantage_ms = -350,
     .melee_stats = MeleeStats{.damage = 55, .range = 95, .arc_width = kPi / 3, .swing_duration = 200,
                               .knockback = 40, .lunge_distance = 24, .block_advantage_ms = -350}},
    {.id = "dictator_C", .name = "Neck Scissor", .special_type = Grab,
     .ether_cost = 18, .recovery_ms = 600, .cooldown_ms = 2500,
     .move_distance = 110, .move_duration_ms = 240, .grab_range = 45, .grab_damage = 42, .grab_duration_ms = 900},
    {.id = "witch_A", .name = "Hat Throw", .special_type = Projectile,
     .ether_cost = 0, .recovery_ms = 600, .cooldown_ms = 300,
     .projectile_damage = 0},
    {.id = "witch_B", .name = "Kiss of Death", .special_type = Projectile,
     .ether_cost = 28, .recovery_ms = 2500, .cooldown_ms = 400,
     .projectile_speed = 210, .projectile_damage = 0},
    {.id = "witch_C", .name = "Panty Change", .special_type = Melee,
     .ether_cost = 75, .recovery_ms = 5000, .cooldown_ms = 300},
    {.id = "vampire_A", .name = "Rending Charge", .special_type = Melee,
     .ether_cost = 14, .recovery_ms = 300, .cooldown_ms = 1100, .block_advantage_ms = -60,
     .melee_stats = MeleeStats{.damage = 18, .range = 46, .arc_width = kPi / 3, .swing_duration = 200,
                               .knockback = 14, .lunge_distance = 150, .block_advantage_ms = -60}},
    {.id = "vampire_B", .name = "Crescent Rend", .special_type = Melee,
     .ether_cost = 14, .recovery_ms = 300, .cooldown_ms = 900, .block_advantage_ms = -60,
     .melee_stats = MeleeStats{.damage = 24, .range = 60, .arc_width = kPi, .swing_duration = 260,
                               .knockback = 30, .block_advantage_ms = -60},
     .grab_range = 120, .grab_damage = 5, .grab_duration_ms = 300},
    {.id = "vampire_C", .name = "Elbow Dash", .special_type = Melee,
     .ether_cost = 12, .recovery_ms = 250, .cooldown_ms = 1200, .block_advantage_ms = -120,
     .melee_stats = MeleeStats{.damage = 16, .range = 34, .arc_width = kPi / 6, .swing_duration = 180,
                               .knockback = 10, .lunge_distance = 90, .block_advantage_ms = -120},
     .ray_width = 14},
    {.id = "heiress_A", .name = "Judgment Gaze", .special_type = Projectile,
     .ether_cost = 35, .recovery_ms = 700, .cooldown_ms = 5000,
     .projectile_damage = 26, .fuse_ms = 450, .stun_duration = 250},
    {.id = "heiress_B", .name = "Passata-Sotto", .special_type = Melee,
     .ether_cost = 14, .recovery_ms = 220, .cooldown_ms = 700, .block_advantage_ms = -120,
     .melee_stats = MeleeStats{.damage = 22, .range = 60, .arc_width = kPi / 6, .swing_duration = 260,
                               .knockback = 12, .lunge_distance = 150, .block_advantage_ms = -120},
     .ray_width = 16, .invuln_duration_ms = 350, .counter_on_hit = true,
     .counter_melee_stats = MeleeStats{.damage = 40, .range = 110, .arc_width = kPi / 6, .swing_duration = 180,
                                       .knockback = 26, .lunge_distance = 60, .block_advantage_ms = -150}},
    {.id = "heiress_C", .name = "Piercing Shot", .special_type = Projectile,
     .ether_cost = 8, .recovery_ms = 250, .cooldown_ms = 500,
     .projectile_damage = 34},
    {.id = "star_A", .name = "Sidestep", .special_type = Movement,
     .ether_cost = 6, .recovery_ms = 130, .cooldown_ms = 800,
     .move_distance = 150, .move_duration_ms = 150, .invuln_duration_ms = 110},
    {.id = "star_B", .name = "Seismic Crash", .special_type = Projectile,
     .ether_cost = 15, .recovery_ms = 620, .cooldown_ms = 2400,
     .projectile_damage = 46, .aoe_radius = 100, .fuse_ms = 380, .stun_duration = 400},
    {.id = "star_C", .name = "Afterimage", .special_type = Melee,
     .ether_cost = 0, .recovery_ms = 320, .cooldown_ms = 3000},
    {.id = "agent_A", .name = "Kunai Cast", .special_type = Projectile,
     .ether_cost = 40, .recovery_ms = 300, .cooldown_ms = 450,
     .projectile_speed = 650, .projectile_damage = 0},
    {.id = "agent_B", .name = "Shadow Lunge", .special_type = Movement,
     .ether_cost = 45, .recovery_ms = 400, .cooldown_ms = 700, .block_advantage_ms = -200,
     .melee_stats = MeleeStats{.damage = 30, .range = 45, .arc_width = kPi / 3, .swing_duration = 180,
                               .knockback = 30, .lunge_distance = 140, .block_advantage_ms = -200},
     .move_distance = 120, .move_duration_ms = 150, .invuln_duration_ms = 150},
    {.id = "agent_C", .name = "Ether Siphon", .special_type = Melee,
     .ether_cost = 0, .recovery_ms = 200, .cooldown_ms = 600},
}};

const std::array<SpecialMoveDef, 2> kGouMoves{{
    {.id = "fighter_gou_A", .name = "Hayate Step", .special_type = Melee,
     .ether_cost = 12, .recovery_ms = 300, .block_advantage_ms = -120,
     .melee_stats = MeleeStats{.damage = 30, .range = 60, .arc_width = kPi / 8, .swing_duration = 140,
                               .knockback = 15, .lunge_distance = 110, .block_advantage_ms = -120},
     .ray_width = 14},
    {.id = "fighter_gou_B", .name = "Shukuchi", .special_type = Movement,
     .ether_cost = 8, .recovery_ms = 150,
     .move_distance = 180, .move_duration_ms = 180, .invuln_duration_ms = 0},
}};

const std::array<SpecialMoveDef, 2> kGirlMoves{{
    {.id = "vampire_girl_A", .name = "Rush Swing", .special_type = Melee,
     .ether_cost = 8, .recovery_ms = 120, .cooldown_ms = 900, .block_advantage_ms = 40,
     .melee_stats = MeleeStats{.damage = 8, .range = 60, .arc_width = kPi / 3, .swing_duration = 140,
                               .knockback = 8, .lunge_distance = 28, .block_advantage_ms = 40}},
    {.id = "vampire_girl_B", .name = "Peach Mixup", .special_type = Melee,
     .ether_cost = 16, .recovery_ms = 700, .cooldown_ms = 1400,
     .melee_stats = MeleeStats{.damage = 55, .range = 80, .arc_width = 1.1, .swing_duration = 380,
                               .knockback = 150, .lunge_distance = 150}},
}};

const std::array<SpecialMoveDef, 3> kWhipMoves{{
    {.id = "dictator_whip_A", .name = "Iron Heel", .special_type = Melee,
     .ether_cost = 10, .recovery_ms = 200, .cooldown_ms = 900, .block_advantage_ms = 30,
     .melee_stats = MeleeStats{.damage = 22, .range = 70, .arc_width = kPi / 4, .swing_duration = 150,
                               .knockback = 12, .lunge_distance = 34, .block_advantage_ms = 30}},
    {.id = "dictator_whip_B", .name = "Coil Snare", .special_type = Grab,
     .ether_cost = 14, .recovery_ms = 460, .cooldown_ms = 1600,
     .grab_range = 130, .grab_damage = 26, .grab_duration_ms = 550},
    {.id = "dictator_whip_C", .name = "Blood Rite", .special_type = Projectile,
     .ether_cost = 0, .recovery_ms = 700, .cooldown_ms = 1400},
}};

const std::array<SpecialMoveDef, 3> kMaidFormMoves{{
    {.id = "operator_form_A", .name = "Grenade", .special_type = Projectile,
     .ether_cost = 12, .recovery_ms = 600, .block_advantage_ms = 260,
     .projectile_speed = 230, .projectile_damage = 28, .aoe_radius = 70, .fuse_ms = 1100, .stun_duration = 350},
    {.id = "operator_form_B", .name = "RPG", .special_type = Projectile,
     .ether_cost = 20, .recovery_ms = 1400, .block_advantage_ms = 320,
     .projectile_speed = 430, .projectile_damage = 46, .aoe_radius = 85, .stun_duration = 300},
    {.id = "operator_form_C", .name = "Throwing Knife", .special_type = Projectile,
     .ether_cost = 6, .recovery_ms = 500, .block_advantage_ms = 180,
     .projectile_speed = 620, .projectile_damage = 14, .stun_duration = 700},
}};

// clang-format on

std::size_t index_of(SpecialSlot slot) { return static_cast<std::size_t>(slot); }

// Cuts `text` up to its first underscore off it.
std::string_view take_word(std::string_view& text) {
  const std::string_view word = text.substr(0, text.find('_'));
  text.remove_prefix(std::min(word.size() + 1, text.size()));
  return word;
}

std::expected<SpecialSlot, std::string> slot_named(std::string_view word) {
  if (const auto slot = json::enum_from_name<SpecialSlot>(word)) return *slot;
  return std::unexpected("unknown special slot in ray special defId: " + std::string(word));
}

}  // namespace

const SpecialMoveDef& get_special_def(UnitClass unit_class, SpecialSlot slot) {
  return kBaseMoves[static_cast<std::size_t>(unit_class) * kSlots + index_of(slot)];
}

const SpecialMoveDef& fighter_gou_special(SpecialSlot slot) {
  return slot == SpecialSlot::C ? get_special_def(UnitClass::Fighter, slot) : kGouMoves[index_of(slot)];
}

const SpecialMoveDef& vampire_girl_special(SpecialSlot slot) {
  return slot == SpecialSlot::C ? get_special_def(UnitClass::Vampire, slot) : kGirlMoves[index_of(slot)];
}

const SpecialMoveDef& dictator_whip_special(SpecialSlot slot) { return kWhipMoves[index_of(slot)]; }

const SpecialMoveDef& operator_form_special(SpecialSlot slot) { return kMaidFormMoves[index_of(slot)]; }

std::expected<SpecialMoveDef, std::string> resolve_special_def_id(std::string_view id) {
  constexpr std::string_view kGouPrefix = "fighter_gou_";
  if (id.starts_with(kGouPrefix)) {
    const auto slot = slot_named(id.substr(kGouPrefix.size()));
    if (!slot) return std::unexpected(slot.error());
    return fighter_gou_special(*slot);
  }

  const std::string_view class_word = take_word(id);
  const auto unit_class = json::enum_from_name<UnitClass>(class_word);
  if (!unit_class) return std::unexpected("unknown unit class in ray special defId: " + std::string(class_word));
  const auto slot = slot_named(take_word(id));
  if (!slot) return std::unexpected(slot.error());
  return get_special_def(*unit_class, *slot);
}

}  // namespace game::systems
