// A team's heart is a floor that damage cannot reach plus its players' bonus hit points. Each broken seal moves a third
// of the heart from the floor onto the players, where it can be beaten out of them.
#pragma once

#include <span>
#include <string>

#include "game/src/types/campaign_objectives.hpp"

namespace game::systems {

// Each team seals its first three rooms.
HeartsState create_hearts_state(std::span<const std::string> team_a_rooms, std::span<const std::string> team_b_rooms,
                                std::uint32_t players_per_team);
double heart_hp_max(std::uint32_t players);
double seal_value(const HeartsState& hearts);
std::uint32_t seals_intact(const HeartsState& hearts, TeamId team);
// Breaks the seal and takes its value off its owner's floor; returns each player's share. With no player to receive
// the value, the floor keeps it.
double break_seal(HeartsState& hearts, Seal& seal, std::size_t players);

}  // namespace game::systems
