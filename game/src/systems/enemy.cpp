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

void FighterPlaces::catch_up(std::span<const Fighter> fighters) const {
  if (seen_ > fighters.size()) forget();
  for (; seen_ < fighters.size(); ++seen_) {
    Place& place = places_.find_or_insert(fighters[seen_].id, {.first = static_cast<std::uint32_t>(seen_)});
    ++place.count;
  }
}

std::size_t FighterPlaces::first_active(std::span<const Fighter> fighters, std::string_view id) const {
  catch_up(fighters);
  const Place* place = places_.find(id);
  if (place && !utils::key_detail::same_text(fighters[place->first].id,
                                             id)) {  // the roster was replaced by one of the same length
    forget();
    catch_up(fighters);
    place = places_.find(id);
  }
  if (!place) return fighters.size();
  std::uint32_t left = place->count;
  for (std::size_t at = place->first; at < fighters.size() && left > 0; ++at) {
    if (!utils::key_detail::same_text(fighters[at].id, id)) continue;
    if (fighters[at].active) return at;
    --left;
  }
  return fighters.size();
}

const Fighter* EnemySystem::find_active(std::string_view id) const {
  constexpr std::size_t kSearchedUpTo = 32;  // fighters; below this a search costs less than hashing the id
  if (fighters.size() < kSearchedUpTo) {
    for (const Fighter& fighter : fighters) {
      if (fighter.active && utils::key_detail::same_text(fighter.id, id)) return &fighter;
    }
    return nullptr;
  }
  const std::size_t at = places.first_active(fighters, id);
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
