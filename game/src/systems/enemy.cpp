#include "game/src/systems/enemy.hpp"

#include <cmath>
#include <utility>

namespace game::systems {

Fighter& EnemySystem::add_fighter(FighterDef def, Point at) {
  Fighter& fighter = fighters.emplace_back(Fighter{.id = def.id,
                                                   .x = at.x,
                                                   .y = at.y,
                                                   .hp = def.hp,
                                                   .max_hp = def.hp,
                                                   .speed = def.speed,
                                                   .fire_cooldown = def.fire_rate});
  fighter.def = std::move(def);
  return fighter;
}

const Fighter* EnemySystem::find_active(std::string_view id) const {
  const std::size_t at = places.first(std::span<const Fighter>(fighters), id, &Fighter::id,
                                      [](const Fighter& fighter) { return fighter.active; });
  return at < fighters.size() ? &fighters[at] : nullptr;
}

Fighter* EnemySystem::find_active(std::string_view id) {
  return const_cast<Fighter*>(std::as_const(*this).find_active(id));
}

bool EnemySystem::damage_fighter(std::string_view id, double amount) {
  Fighter* fighter = find_active(id);
  if (!fighter || fighter->invuln_timer > 0.0) return false;
  fighter->hp -= amount;
  if (fighter->hp <= 0.0) {
    fighter->hp = 0.0;
    fighter->active = false;
  }
  return !fighter->active;
}

void EnemySystem::apply_fighter_stagger(std::string_view id, double ms) {
  Fighter* fighter = find_active(id);
  if (!fighter || fighter->ai_state == FighterAIState::ExecutingSequence) return;
  fighter->stagger_timer = std::fmax(fighter->stagger_timer, ms);
}

}  // namespace game::systems
