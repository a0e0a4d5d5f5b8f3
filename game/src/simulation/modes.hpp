// The modes played against the computer: dungeons, waves and the training dummy.
#pragma once

#include <string_view>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// Installs the rooms. Their walls go into the arena separately, through `setup_arena`.
void set_dungeon_mode(Battle& battle, DungeonDef def);
// Places the first pending wave, if there is one.
void spawn_next_wave(Battle& battle);
// Records a hit on a dummy that blocks after the first hit; true when this one follows the last closely enough.
bool should_dummy_block(Battle& battle, std::string_view fighter_id);

}  // namespace game::simulation
