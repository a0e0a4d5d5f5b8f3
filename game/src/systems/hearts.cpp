#include "game/src/systems/hearts.hpp"

#include <algorithm>

namespace game::systems {
namespace {

constexpr std::size_t kSealsPerTeam = 3;
constexpr double kSealHpPerPlayer = 100.0;

double seal_value_for(std::uint32_t players) { return std::max(players, 1U) * kSealHpPerPlayer; }

}  // namespace

HeartsState create_hearts_state(std::span<const std::string> team_a_rooms, std::span<const std::string> team_b_rooms,
                                std::uint32_t players_per_team) {
  const double full = heart_hp_max(players_per_team);
  HeartsState hearts{.floor_a = full, .floor_b = full, .players_per_team = players_per_team};
  const auto seal = [&](std::span<const std::string> rooms, TeamId owner) {
    for (const std::string& room_id : rooms.first(std::min(rooms.size(), kSealsPerTeam)))
      hearts.seals.push_back({room_id, owner});
  };
  seal(team_a_rooms, TeamId::A);
  seal(team_b_rooms, TeamId::B);
  return hearts;
}

double heart_hp_max(std::uint32_t players) { return seal_value_for(players) * kSealsPerTeam; }

double seal_value(const HeartsState& hearts) { return seal_value_for(hearts.players_per_team); }

std::uint32_t seals_intact(const HeartsState& hearts, TeamId team) {
  return static_cast<std::uint32_t>(
      std::ranges::count_if(hearts.seals, [&](const Seal& seal) { return seal.intact && seal.owner_team == team; }));
}

double break_seal(HeartsState& hearts, Seal& seal, std::size_t players) {
  seal.intact = false;
  if (players == 0) return 0.0;
  hearts.floor(seal.owner_team) -= seal_value(hearts);
  return seal_value(hearts) / static_cast<double>(players);
}

}  // namespace game::systems
