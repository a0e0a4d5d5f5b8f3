// The order in which a battle is put on screen: the world, the HUD, then the overlays.
#pragma once

namespace client {
struct Shared;
}

namespace client::scenes::battle {

struct BattleScene;

void draw_battle(const BattleScene& scene, const Shared& shared);

}  // namespace client::scenes::battle
