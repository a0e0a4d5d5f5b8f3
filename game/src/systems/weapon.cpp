#include "game/src/systems/weapon.hpp"

#include <algorithm>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

constexpr int kDiversityLimit = 4;
constexpr double kVarietyBonus = 0.05;
constexpr double kRepetitionPenalty = 0.1;

bool has_stepped_down_to(const ChainState& chain, ChainLevel level) {
  return std::ranges::find(chain.reverse_beat_targets, level) != chain.reverse_beat_targets.end();
}

}  // namespace

std::optional<ChainLevel> WeaponSystem::current_level(std::string_view id) const {
  const ChainState* chain = chain_states.find(id);
  return chain ? chain->current_level : std::nullopt;
}

bool WeaponSystem::is_link_open(std::string_view id) const {
  const ChainState* chain = chain_states.find(id);
  return chain && chain->current_level && chain->link_open;
}

std::span<const ChainLevel> WeaponSystem::get_chain_history(std::string_view id) const {
  const ChainState* chain = chain_states.find(id);
  return chain ? std::span(chain->history) : std::span<const ChainLevel>();
}

ChainStep WeaponSystem::can_chain_to(std::string_view id, ChainLevel level) const {
  const ChainState* chain = chain_states.find(id);
  if (!chain || !chain->current_level || level > *chain->current_level || chain->link_open) return ChainStep::Forward;
  if (level == *chain->current_level) return level == ChainLevel::A ? ChainStep::Forward : ChainStep::Refused;
  return has_stepped_down_to(*chain, level) ? ChainStep::Refused : ChainStep::ReverseBeat;
}

void WeaponSystem::advance_chain(std::string_view id, ChainLevel level, ChainStep step, double now) {
  ChainState& chain = chain_states[id];
  chain.history.push_back(level);
  if (step == ChainStep::ReverseBeat && !has_stepped_down_to(chain, level)) chain.reverse_beat_targets.push_back(level);
  chain.current_level = level;
  chain.last_swing_time = now;
  chain.link_open = false;
}

void WeaponSystem::touch_chain(std::string_view id, double now) {
  ChainState* chain = chain_states.find(id);
  if (chain && chain->current_level) chain->last_swing_time = now;
}

bool WeaponSystem::check_chain_timeout(std::string_view id, double now, double timeout_ms) {
  const ChainState* chain = chain_states.find(id);
  return chain && chain->current_level && now - chain->last_swing_time > timeout_ms && chain_states.erase(id);
}

double WeaponSystem::record_melee_hit(std::string_view id, const MeleeWeaponDef& weapon) {
  if (!weapon.combo_hits) return 1.0;
  std::uint32_t& count = combo_counters[id];
  count = saturating_add(count, 1);
  if (count < *weapon.combo_hits) return 1.0;
  count = 0;
  return 2.0;
}

double get_chain_diversity_multiplier(std::span<const ChainLevel> history, ChainLevel next) {
  int score = 0;
  for (std::size_t i = 0; i < history.size(); ++i) {
    const ChainLevel following = i + 1 < history.size() ? history[i + 1] : next;
    score = std::clamp(score + (following != history[i] ? 1 : -1), -kDiversityLimit, kDiversityLimit);
  }
  return 1.0 + (score >= 0 ? kVarietyBonus : kRepetitionPenalty) * score;
}

}  // namespace game::systems
