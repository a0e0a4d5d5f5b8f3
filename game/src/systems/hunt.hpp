// The hunt's pot moves between the ground and its carriers, and keeps its amount as it does.
#pragma once

#include <optional>
#include <string>

#include "game/src/types/campaign_objectives.hpp"
#include "game/src/types/geometry.hpp"

namespace game::systems {

HuntState new_hunt();
void spawn_on_ground(HuntState& hunt, Point at);
void pick_up_from_ground(HuntState& hunt, std::string carrier_id);
// The killer takes the pot; without one it drops where the carrier fell.
void on_carrier_death(HuntState& hunt, std::optional<std::string> killer_id, Point at);

}  // namespace game::systems
