#include "game/src/systems/hunt.hpp"

#include <utility>

namespace game::systems {
namespace {
constexpr double kPotDelayMs = 15000.0;
}  // namespace

HuntState new_hunt() { return {.phase = HuntPending{kPotDelayMs}}; }

void spawn_on_ground(HuntState& hunt, Point at) { hunt.phase = HuntGround{at.x, at.y}; }

void pick_up_from_ground(HuntState& hunt, std::string carrier_id) {
  hunt.phase = HuntCarried{std::move(carrier_id), std::exchange(hunt.parked_pot, 0.0)};
}

void on_carrier_death(HuntState& hunt, std::optional<std::string> killer_id, Point at) {
  if (const auto* carried = hunt.phase.as<HuntCarried>()) hunt.parked_pot = carried->pot;
  if (killer_id) {
    pick_up_from_ground(hunt, std::move(*killer_id));
  } else {
    spawn_on_ground(hunt, at);
  }
}

}  // namespace game::systems
