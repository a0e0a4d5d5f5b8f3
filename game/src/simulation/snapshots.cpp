#include <type_traits>

#include "game/src/simulation/game_simulation.hpp"
#include "game/src/simulation/specials/rays.hpp"

namespace game::simulation {
namespace {

// Which of the two parts that belong to a mode a copy takes. A load never switches a mode on or off, and a save
// outside a campaign leaves the battle's own campaign part out.
struct ModeParts {
  bool dungeon = true;
  bool campaign = true;
};

// Assigns, one by one, every member that a state's table lists, which are the members the wire carries; the dungeon
// and the campaign part only where `parts` takes them. Each assignment reuses what the member already holds, so a copy
// into a state of the same battle allocates nothing. What the table does not list is `UnsentState`, assigned whole by
// the callers, and the two members kept in memory only, which they name.
class ListedMembers {
 public:
  ListedMembers(const GameSimulationState& from, GameSimulationState& to, ModeParts parts)
      : from_(from), to_(to), parts_(parts) {}

  void assign() { GameSimulationState::describe(*this); }

  // The table's entries.
  void record(std::string_view /*name*/) {}
  void keep_map_order() {}
  template <class Member>
  void required(std::string_view /*key*/, Member GameSimulationState::* member, auto... /*rules*/) {
    take(member);
  }
  template <class Member>
  void optional(std::string_view /*key*/, Member GameSimulationState::* member, auto... /*rules*/) {
    take(member);
  }
  template <class Member>
  void optional_slot(std::string_view /*key*/, Member GameSimulationState::* member, auto... /*rules*/) {
    take(member);
  }
  template <class Member>
  void defaulted(std::string_view /*key*/, Member GameSimulationState::* member, auto... /*rules*/) {
    take(member);
  }

 private:
  template <class Member>
  void take(Member GameSimulationState::* member) {
    if constexpr (std::is_same_v<Member, decltype(GameSimulationState::dungeon)>) {
      if (member == &GameSimulationState::dungeon && !parts_.dungeon) return;
    }
    if constexpr (std::is_same_v<Member, decltype(GameSimulationState::pvp_campaign)>) {
      if (member == &GameSimulationState::pvp_campaign && !parts_.campaign) return;
    }
    to_.*member = from_.*member;
  }

  const GameSimulationState& from_;
  GameSimulationState& to_;
  ModeParts parts_;
};

// What a received state does not carry, the battle keeps or rebuilds from its own set-up.
void complete_received_state(Battle& battle) {
  battle.state.combat_ai.merge_repeated_roles();
  restore_ray_definitions(battle);
}

void restore_skill_builds(Battle& battle, const auto& builds) {
  for (const auto& [unit_id, build] : builds) {
    if (BattleUnitConfig* config = battle.unit_configs.find(unit_id)) config->skill_build = build;
  }
}

}  // namespace

void GameSimulation::save_state(GameSimulationState& slot) const {
  const GameSimulationState& state = battle_.state;
  static_cast<UnsentState&>(slot) = state;
  // Outside a campaign the battle's campaign part is its own, and stays out of the snapshot.
  ListedMembers(state, slot, {.campaign = battle_.campaign_mode}).assign();
  if (!battle_.campaign_mode) slot.pvp_campaign.reset();

  // Kept in memory only: the builds live in the unit configurations, and the places of the players are the battle's.
  slot.saved_skill_builds.resize(battle_.unit_configs.size());
  auto saved = slot.saved_skill_builds.begin();
  for (const auto& [unit_id, config] : battle_.unit_configs) {
    saved->first = unit_id;
    saved->second = config.skill_build;
    ++saved;
  }
}

GameSimulationState GameSimulation::save_state() const {
  GameSimulationState snapshot;
  save_state(snapshot);
  return snapshot;
}

void GameSimulation::load_state(const GameSimulationState& snapshot) {
  GameSimulationState& state = battle_.state;
  // The battle keeps its own dungeon or campaign part when the snapshot has none of them, or when it has one that the
  // battle lacks.
  ListedMembers(snapshot, state,
                {.dungeon = state.dungeon && snapshot.dungeon, .campaign = snapshot.pvp_campaign.has_value()})
      .assign();

  if (snapshot.is_complete) {
    static_cast<UnsentState&>(state) = snapshot;
    restore_skill_builds(battle_, snapshot.saved_skill_builds);
  } else {
    complete_received_state(battle_);
    if (snapshot.pvp_campaign) restore_skill_builds(battle_, snapshot.pvp_campaign->skill_builds);
  }
  for (const auto& [id, pattern] : battle_.bullet_patterns) state.bullets.register_patterns({&pattern, 1});
  state.projections.restore_roster(battle_.roster);
}

}  // namespace game::simulation
