// The steps of the battle scene's update, by the file that holds them. battle_scene.cpp has their order.
#pragma once

#include "client/src/scenes/battle/battle_scene.hpp"
#include "client/src/shared.hpp"

namespace client::scenes::battle {

inline constexpr std::string_view kYouWinLine = "announcer_you_win";
inline constexpr std::string_view kYouLoseLine = "announcer_you_lose";

// What the steps that need a frame have to work with.
struct FrameUpdate {
  BattleScene& scene;
  Shared& shared;
  const InputFrame& input;
  double dt = 0.0;
  const ServerFrame& frame;
  const ArenaState* arena = nullptr;
};

// server_messages.cpp
NextScene handle_server_message(BattleScene& scene, Shared& shared, const protocol::ServerMessage& message);

// menu_controls.cpp
void set_pause_menu(BattleScene& scene, Shared& shared, bool open);
void handle_escape(BattleScene& scene, Shared& shared, const SceneFrame& frame);
// The pause menu, the practice aids and the ways out of a battle or on to its next round.
NextScene handle_menu_controls(BattleScene& scene, Shared& shared, const SceneFrame& frame);

// tree_controls.cpp
void handle_skill_tree(BattleScene& scene, Shared& shared, const InputFrame& input);
void release_tree_hold(BattleScene& scene);
void close_skill_tree(BattleScene& scene);
void watch_node_purchase(BattleScene& scene, const ServerFrame& frame, std::string_view player_id);

// campaign_controls.cpp
void request_purchase(BattleScene& scene, std::string item);
// The shop, the respawn picker and orders to a computer teammate.
void handle_campaign_controls(const FrameUpdate& update);

// camera_control.cpp
void handle_camera_keys(CameraRig& rig, Shared& shared, const InputFrame& input);
void update_camera(const FrameUpdate& update);

// frame_events.cpp. A tick is handled once, however often it is shown.
void process_events(BattleScene& scene, Shared& shared, const ServerFrame& frame, const ArenaState* arena);

// bookkeeping.cpp
void keep_books(const FrameUpdate& update);
// Runs with or without a frame.
void expire_notices(BattleScene& scene, Shared& shared);

}  // namespace client::scenes::battle
