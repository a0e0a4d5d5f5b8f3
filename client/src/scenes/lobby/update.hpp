// The steps of the lobby's update, by page. Those that can leave the lobby give the next scene, or null.
#pragma once

#include "client/src/scenes/lobby/layout.hpp"

namespace client::scenes::lobby {

// What is new in this frame's pointing and steering.
struct Navigation {
  std::optional<Vec2> mouse_moved_to;
  int down = 0;  // -1, 0 or 1, like `right`
  int right = 0;
};

// `count` steps lead round to the start again.
constexpr std::size_t stepped(std::size_t index, int step, std::size_t count) {
  return (index + (step < 0 ? count - 1 : static_cast<std::size_t>(step))) % count;
}

NextScene steer_menu(LobbyScene& scene, Shared& shared, const InputFrame& input, const Navigation& navigation);
void click_menu(MainMenu& menu, Shared& shared, Vec2 mouse);
void start_campaign_online(LobbyScene& scene, Shared& shared, CampaignRun run);

void open_settings(LobbyScene& scene);
void steer_settings(LobbyScene& scene, Shared& shared, const InputFrame& input, const Navigation& navigation);
void click_settings(LobbyScene& scene, Shared& shared, Vec2 mouse);
void click_controls(ControlsPage& page, Shared& shared, Vec2 mouse);
void capture_binding(ControlsPage& page, Shared& shared, const InputFrame& input);

void create_room(LobbyScene& scene, Shared& shared, const action::CreateRoom& request = {});
enum class Joining : std::uint8_t { ByChoice, FirstRoom };
void browse_rooms(LobbyScene& scene, Shared& shared, Joining joining);
void join_room(LobbyScene& scene, Shared& shared, const std::string& code);
void click_room_list(LobbyScene& scene, Shared& shared, Vec2 mouse);
void type_room_code(LobbyScene& scene, Shared& shared, const InputFrame& input);
void run_room_timers(LobbyScene& scene, Shared& shared);
NextScene handle_messages(LobbyScene& scene, Shared& shared, SceneFrame& frame);

void pan_skill_tree(SkillPage& page, Vec2 move, double dt_ms);
void click_skill_page(LobbyScene& scene, Shared& shared, Vec2 mouse);
void run_upgrade_timer(Shared& shared);
void abandon_campaign_run(Shared& shared);
// The augment after the slotted one, going round from the socket's stock augment through those the build owns.
std::string next_slot_choice(const game::types::SkillBuild& build, game::types::SocketId socket,
                             game::types::UnitClass unit_class);

}  // namespace client::scenes::lobby
