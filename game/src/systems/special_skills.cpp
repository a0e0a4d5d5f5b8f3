#include "game/src/systems/special_skills.hpp"

#include <algorithm>

namespace game::systems::special_skills {
namespace {

using enum SpecialSlot;

constexpr SpecialSkill kSkills[] = {
    {"maid_silk_elbow", UnitClass::Operator, A, "Silk Elbow", "Elbow Strike reach 50 -> 70", "ether cost 8 -> 12"},
    {"maid_reckless_drive", UnitClass::Operator, B, "Reckless Drive", "INVINCIBLE during the tetsuzanko dash+bash",
     "each use costs HALF her current HP (never lethal, floors at 1)"},
    {"maid_wide_stomp", UnitClass::Operator, C, "Wide Stomp", "Howling Stomp radius 60 -> 85", "stun 600 -> 350 ms"},
    {"fighter_rising_tempest", UnitClass::Fighter, A, "Rising Tempest", "Fukiage launcher stun 500 -> 700 ms",
     "ether cost 14 -> 18"},
    {"fighter_iron_resolve", UnitClass::Fighter, B, "Iron Resolve", "iron (GOU) stance moves at NORMAL speed",
     "any damage taken in iron stance slows her heavily for 5s"},
    {"fighter_silk_snare", UnitClass::Fighter, C, "Silk Snare", "Karakusa grab range 40 -> 55", "grab damage 20 -> 10"},
    {"assassin_swift_kunai", UnitClass::Assassin, A, "Swift Kunai", "kunai speed 650 -> 850 (flies further)",
     "ether cost 40 -> 48"},
    {"assassin_phantom_step", UnitClass::Assassin, C, "Phantom Step", "a whiffed DEFLECT never bills her",
     "Special B tap wagers cost 15% more"},
    {"assassin_high_roller", UnitClass::Assassin, B, "High Roller", "chips refill 35% faster from damage dealt",
     "specials cost 15% more chips"},
    {"agent_swift_kunai", UnitClass::Agent, A, "Swift Kunai", "kunai speed 650 -> 850 (flies further)",
     "ether cost 40 -> 48"},
    {"agent_phantom_step", UnitClass::Agent, B, "Phantom Step", "Shadow Lunge backstep invuln 150 -> 260 ms",
     "lunge strike damage 30 -> 22"},
    {"agent_deep_siphon", UnitClass::Agent, C, "Deep Siphon", "Ether Siphon regen 50 -> 70 per s",
     "HP drain 18 -> 30 per s"},
};

void swift_kunai(SpecialMoveDef& def) {
  def.projectile_speed = 850.0;
  def.ether_cost = 48.0;
}

struct MoveEdit {
  std::string_view skill_id;
  std::string_view move_id;
  void (*apply)(SpecialMoveDef&);
};

constexpr MoveEdit kMoveEdits[] = {
    {"maid_silk_elbow", "operator_A",
     [](SpecialMoveDef& def) {
       if (def.melee_stats) def.melee_stats->range = 70.0;
       def.ether_cost = 12.0;
     }},
    {"maid_wide_stomp", "operator_C",
     [](SpecialMoveDef& def) {
       def.aoe_radius = 85.0;
       def.stun_duration_ms = 350.0;
     }},
    {"fighter_rising_tempest", "fighter_A",
     [](SpecialMoveDef& def) {
       def.stun_duration_ms = 700.0;
       def.ether_cost = 18.0;
     }},
    {"fighter_silk_snare", "fighter_C",
     [](SpecialMoveDef& def) {
       def.grab_range = 55.0;
       def.grab_damage = 10.0;
     }},
    {"assassin_swift_kunai", "assassin_A", swift_kunai},
    {"assassin_phantom_step", "assassin_C", [](SpecialMoveDef& def) { def.recovery_ms = 120.0; }},
    {"agent_swift_kunai", "agent_A", swift_kunai},
    {"agent_phantom_step", "agent_B",
     [](SpecialMoveDef& def) {
       if (def.melee_stats) def.melee_stats->damage = 22.0;
     }},
};

}  // namespace

const SpecialSkill* get_skill(std::string_view id) {
  const SpecialSkill* skill = std::ranges::find(kSkills, id, &SpecialSkill::id);
  return skill == std::end(kSkills) ? nullptr : skill;
}

std::vector<const SpecialSkill*> skills_for_slot(UnitClass unit_class, SpecialSlot slot) {
  std::vector<const SpecialSkill*> skills;
  for (const SpecialSkill& skill : kSkills) {
    if (skill.unit_class == unit_class && skill.slot == slot) skills.push_back(&skill);
  }
  return skills;
}

void apply_def_mods(SpecialMoveDef& def, std::span<const std::string> skill_ids) {
  for (const std::string& skill_id : skill_ids) {
    for (const MoveEdit& edit : kMoveEdits) {
      if (edit.skill_id == skill_id && edit.move_id == def.id) edit.apply(def);
    }
  }
}

}  // namespace game::systems::special_skills
