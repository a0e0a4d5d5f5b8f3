#include "client/src/sources/practice.hpp"

#include "client/src/battle_configs.hpp"
#include "client/src/sources/battle_setup.hpp"
#include "game/src/simulation/deployment.hpp"

namespace client {
namespace {

namespace sim = game::simulation;

constexpr std::int32_t kPracticeSeed = 42;

// To either side of the point that the third-person camera first looks at, so that it shows the dummy.
constexpr sim::Point kPlayerStart{200.0, 250.0};
constexpr sim::Point kDummyStart{400.0, 250.0};

sim::FighterDef training_dummy() {
  return {.id = "training-dummy",
          .name = "Training Dummy",
          .role = sim::FighterRole::Brawler,
          .hp = 500.0,
          .melee_stats = {.damage = 12.0,
                          .range = 60.0,
                          .arc_width = sim::kPi / 4.0,
                          .swing_duration = 250.0,
                          .cooldown = 500.0,
                          .knockback = 12.0},
          .patterns = {"none"},
          .fire_rate = 100000.0,
          .preferred_range = 60.0,
          .melee_threshold = 60.0,
          .hp_regen_per_sec = 40.0,
          .is_stationary = true};
}

// The blocks stand clear of the line between the player and the dummy.
sim::DungeonDef akiba_street() {
  const sim::DungeonRoomDef street{.id = "plaza",
                                   .type = sim::DungeonRoomType::Combat,
                                   .width = 960.0,
                                   .height = 700.0,
                                   .obstacles = {{"kiosk", 330.0, 90.0, 110.0, 70.0},
                                                 {"stall", 640.0, 120.0, 140.0, 50.0},
                                                 {"booth", 790.0, 320.0, 50.0, 60.0},
                                                 {"planter", 220.0, 520.0, 130.0, 40.0},
                                                 {"crates", 620.0, 500.0, 70.0, 70.0}}};
  return {.rooms = {street},
          .start_room_id = street.id,
          .exit_room_id = street.id,
          .world_width = street.width,
          .world_height = street.height};
}

}  // namespace

sim::BattleConfig practice_battle_config(const std::string& player_id, std::size_t character) {
  return {.map_template_id = "open_arena",
          .player_party = {make_unit_for_char(player_id, "You", character)},
          .enemy_party = {training_dummy()},
          .rng_seed = kPracticeSeed,
          .energy_recharge = true};
}

sim::GameSimulation build_practice_sim(sim::BattleConfig config, PracticeLayout layout) {
  const bool is_mockup = layout == PracticeLayout::AkibaMockup;
  if (is_mockup) config.dungeon_def = akiba_street();

  sim::GameSimulation simulation = set_up_battle(config, {&kPlayerStart, 1});
  if (!is_mockup) setup_arena(simulation.battle(), {}, {}, sim::kDefaultArenaWidth, sim::kDefaultArenaHeight);
  add_enemies(simulation.battle(), config.enemy_party, {&kDummyStart, 1});
  return simulation;
}

}  // namespace client
