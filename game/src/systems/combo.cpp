#include "game/src/systems/combo.hpp"

#include <cmath>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

constexpr std::uint32_t kAttacksBeforeDecay = 6;
constexpr double kDecayPerAttack = 0.05;
constexpr double kLeastScale = 0.1;
constexpr std::uint32_t kAttacksForTech = 3;
constexpr double kTechWindowMs = 260.0;

double hitstun_scale(std::uint32_t distinct) {
  if (distinct <= kAttacksBeforeDecay) return 1.0;
  return std::fmax(kLeastScale, 1.0 - kDecayPerAttack * (distinct - kAttacksBeforeDecay));
}

}  // namespace

double ComboSystem::on_hit(std::string_view target_id, std::string_view attacker_id, std::uint64_t attack_id,
                           double hitstun_ms, double now) {
  tech_windows.erase(target_id);
  ComboState& combo = combos[target_id];
  if (combo.attacker != attacker_id) combo = {.attacker = std::string(attacker_id)};
  combo.hits = saturating_add(combo.hits, 1);
  if (combo.distinct == 0 || attack_id != combo.last_attack_id) {
    combo.distinct = saturating_add(combo.distinct, 1);
    combo.last_attack_id = attack_id;
  }
  combo.scale = hitstun_scale(combo.distinct);
  const double stun = hitstun_ms * combo.scale;
  combo.stun_until = std::fmax(combo.stun_until, now + stun);
  return stun;
}

void ComboSystem::settle(FunctionRef<bool(std::string_view)> is_stunned, double now) {
  combos.retain([&](const std::string& target_id, const ComboState& combo) {
    if (is_stunned(target_id)) return true;
    if (combo.distinct >= kAttacksForTech) tech_windows.insert(target_id, {combo.distinct, now + kTechWindowMs});
    return false;
  });
  tech_windows.retain([&](const std::string&, const TechWindow& window) { return window.until > now; });
}

}  // namespace game::systems
