// A round of the PvP campaign: its set-up, its step, the requests of its players, and what the frame shows of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/src/simulation/battle.hpp"
#include "game/src/systems/combat_shop.hpp"
#include "game/src/systems/hearts.hpp"
#include "game/src/systems/hunt.hpp"

namespace game::simulation {

inline constexpr std::uint32_t kLivesPerRound = 3;
// From this round on there is no clock: the hearts bleed until one dies.
inline constexpr std::uint32_t kSuddenDeathRound = 6;

void set_pvp_players(Battle& battle, std::vector<std::string> player_ids);
// Starts a round. Call it after `set_dungeon_mode`, whose rooms are the campaign's map.
void set_pvp_campaign_mode(Battle& battle, PvpCampaignConfig config);
// Runs once a tick, after combat.
void update_pvp_campaign(Battle& battle);

// Opens a buy channel; the team pays when it completes. True when a channel for the offer is running afterwards.
bool buy_pvp_item(Battle& battle, std::string_view unit_id, std::string_view item);
// True when the unit is waiting to respawn and its team holds the room securely.
bool set_pvp_respawn_choice(Battle& battle, std::string_view unit_id, std::string_view room_id);
// Remembers who gets the kill, when the two are on opposing teams.
void note_pvp_attacker(Battle& battle, std::string_view victim_id, std::string_view attacker_id);

struct PvpBuyProgress {
  std::string unit_id{};
  std::string item{};     // as `offer_text` gives it
  double progress = 0.0;  // 0 to 1
  double remaining_ms = 0.0;
};

struct PvpRespawnOption {
  std::string room_id{};
  double cost = 0.0;
};

struct PvpRespawnInfo {
  std::string unit_id{};
  std::vector<PvpRespawnOption> options{};
  std::optional<std::string> chosen_room{};
  double seconds_left = 0.0;
};

struct PvpActiveItem {
  std::string id{};
  double x = 0.0;
  double y = 0.0;
};

// Everyone on a team, team A first.
std::vector<std::string> get_pvp_player_ids(const Battle& battle);
std::uint32_t get_pvp_lives(const Battle& battle, std::string_view unit_id);
std::vector<PvpBuyProgress> get_pvp_buy_channels(const Battle& battle);
std::vector<PvpRespawnInfo> get_pvp_respawns(const Battle& battle);
std::vector<PvpActiveItem> get_pvp_item_spawns(const Battle& battle);
// Null when the unit has none.
const AiOrderState* get_ai_order(const Battle& battle, std::string_view unit_id);
// Grows with the room's distance from the team's spawn.
double respawn_cost_for_room(const Battle& battle, TeamId team, std::string_view room_id);
// The team's floor plus its players' bonus hit points; 0 without hearts.
double heart_hp(const Battle& battle, TeamId team);

}  // namespace game::simulation
