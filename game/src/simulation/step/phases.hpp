// The phases of the combat step, in the order they run. That order is also the order of events and random draws.
#pragma once

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// Chain time-outs, parry timers and blocking.
void update_chains_and_guards(Battle& battle);
// `focus` is where the active unit stood before anything moved in this step.
void update_companions(Battle& battle, Point focus);
void update_enemy_fighters(Battle& battle, Point focus);
void separate_bodies(Battle& battle);
// Ages every swing and resolves its hits.
void update_melee(Battle& battle);
void update_juggles(Battle& battle);
// A heavy fighter that is being chained throws its attackers off.
void shove_away_attackers(Battle& battle);
void update_enemy_bullets(Battle& battle, Point focus);
void bleed_and_bury(Battle& battle);
// Poisons, mines, turrets, barriers and special movements.
void update_special_effects(Battle& battle);
void settle_combos(Battle& battle);
// Also brings in the next wave.
void check_battle_end(Battle& battle);

}  // namespace game::simulation
