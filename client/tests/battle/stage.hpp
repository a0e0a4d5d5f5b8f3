// A battle scene that is shown hand-made frames, over a real connection that records what it sends.
#pragma once

#include <gmock/gmock.h>

#include "client/src/scenes/battle/battle_scene.hpp"
#include "client/src/shared.hpp"
#include "client/tests/support/inputs.hpp"
#include "client/tests/support/recording_server.hpp"

namespace client::test {

using namespace scenes::battle;
namespace client_msg = protocol::client_msg;
namespace server_msg = protocol::server_msg;

class Stage : public testing::Test {
 protected:
  void SetUp() override {
    shared.online.server = server_.url();
    ASSERT_TRUE(shared.connect_game());
  }

  // Shows the next tick. Its events are then forgotten.
  void step(const InputFrame& input = {}, double dt = 16) {
    ++frame.tick;
    shared.frame_source.handle_server_message(server_msg::Frame{frame});
    frame.events = {};
    redraw(input, dt);
  }
  // An update without a new frame.
  void redraw(const InputFrame& input = {}, double dt = 16) {
    shared.now += dt;
    shared.audio.begin_frame(shared.now);
    pending_.input = input;
    pending_.dt = dt;
    next = scene.update(shared, pending_);
  }
  void hear(protocol::ServerMessage message) {
    pending_.server_messages.add(std::move(message));
    step();
  }

  // The messages of one kind among all that were sent since the last call.
  template <class Kind>
  std::vector<Kind> sent() {
    std::vector<Kind> found;
    for (const std::string& text : server_.take_texts(shared)) {
      const auto message = protocol::from_json<protocol::ClientMessage>(text).value();
      if (const Kind* wanted = message.as<Kind>()) found.push_back(*wanted);
    }
    return found;
  }
  game::types::InputSnapshot last_input() {
    const auto inputs = sent<client_msg::Input>();
    return inputs.at(inputs.size() - 1).input;
  }

  // Team B, "me" and "ai-pal", holds the room that "me" stands in.
  void begin_campaign() {
    frame.arena_state.emplace().rooms = {{"r0_0", "combat", 0, 0, 600, 500}};
    frame.units.push_back({.id = "ai-pal", .x = 110, .y = 100, .hp = 10, .deployed = true});
    auto& campaign = frame.pvp_campaign.emplace();
    campaign.team_a_player_ids = {"bob-4242-17"};
    campaign.team_b_player_ids = {"me", "ai-pal"};
    campaign.economy.emplace().team_b_materials = 600;
    campaign.domination.emplace().rooms.push_back({.room_id = "r0_0", .owner = TeamId::B});
    step();
  }

  ServerFrame frame{.units = {{.id = "me", .x = 100, .y = 250, .hp = 10, .deployed = true, .unit_class = "operator"},
                              {.id = "bob-4242-17", .x = 400, .y = 250, .hp = 10, .deployed = true}}};
  BattleScene scene;
  scenes::NextScene next;

 private:
  scenes::SceneFrame pending_;
  RecordingServer server_;

 protected:
  Shared shared{.player_id = "me", .view = {.render3d = Render3d::Off}};  // last, so that it hangs up first
};

}  // namespace client::test
