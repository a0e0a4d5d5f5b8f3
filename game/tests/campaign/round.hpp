// A campaign round in which nothing happens by itself, for tests that count materials and hit points.
#pragma once

#include <gtest/gtest.h>

#include "game/tests/support/small_campaign.hpp"

namespace game::test {

class Round : public Play {
 public:
  using Edit = std::function<void(PvpCampaignConfig&)>;

  // The small campaign without income, room cards or capture grace, and then edited.
  explicit Round(const Edit& edit = {}) : Play(play_campaign(quiet_config(edit))) { campaign().capture_grace_ms = 0.0; }

  PvpCampaignSimState& campaign() { return battle().campaign(); }
  double& materials(TeamId team = TeamId::A) { return campaign().economy.value().materials(team); }
  RoomControlState& room(std::string_view id) {
    return *std::ranges::find(campaign().domination.value().rooms, id, &RoomControlState::room_id);
  }
  std::string room_of(const std::string& id) { return campaign().unit_current_room.value_or(id, ""); }
  std::size_t living_guards() { return get_active_fighters(battle()).size(); }

  // Takes two ticks: one in the unit's present room, one in the new one.
  Round& enter(const std::string& id, std::string_view room_id) {
    run().place(id, room_center(room_id)).run();
    return *this;
  }

  // Ends with the tick of the death.
  Round& kill(const std::string& killer, const std::string& victim) {
    run_until([&] { return !state().projections.is_invuln(victim) && !state().melee.is_in_recovery(killer); });
    body(victim).hp = 1.0;
    place(killer, {position(victim).x - 40.0, position(victim).y}).aim(killer, position(victim)).press(killer, MeleeA);
    run_until([&] { return !body(victim).is_deployed; }, 60);
    return *this;
  }

  // A death that is nobody's kill.
  Round& fall(const std::string& id) {
    body(id).hp = 0.0;
    run();
    return *this;
  }

 private:
  static BattleConfig quiet_config(const Edit& edit) {
    BattleConfig config = small_campaign();
    PvpCampaignConfig& round = config.pvp_campaign_config.value();
    round.room_effects.clear();
    for (RoomControlState& room : round.domination.rooms) room.points_per_sec = 0.0;
    if (edit) edit(round);
    return config;
  }
};

// Both teams' three seals, all intact.
inline HeartsCarry whole_hearts_in_round(const PvpCampaignConfig& config, std::uint32_t round) {
  return {.hearts = create_hearts_state(config.fog_of_war.team_a_visible, config.fog_of_war.team_b_visible, 2),
          .round = round};
}

}  // namespace game::test
