// A menu scene that is handed its input and its messages, over real connections that record what it sends.
#pragma once

#include <gmock/gmock.h>

#include "client/src/scenes/scene.hpp"
#include "client/tests/support/inputs.hpp"
#include "client/tests/support/recording_server.hpp"

namespace client::test {

using game::json::Value;
using scenes::Selection;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
namespace server_msg = protocol::server_msg;
namespace signal_reply = protocol::signal_reply;

// Where the player finds things on the screen.
inline constexpr Vec2 kOnBack{100, 60};
inline constexpr Vec2 kOnStart{640, 880};
constexpr Vec2 on_entry(int index) { return {200, 220 + 59 * index}; }
constexpr Vec2 on_roster(int index) { return {100 + 135 * index, 160}; }
constexpr Vec2 on_cell(int row, int col) { return {400 + 140 * col, 230 + 188 * row}; }
constexpr Vec2 on_hand_of_four(int index) { return {470 + 112 * index, 820}; }

class MenuStage {
 public:
  MenuStage() { shared.online.server = server_.url(); }

  void step(const InputFrame& input = {}, double dt = 16) {
    shared.now += dt;
    shared.audio.begin_frame(shared.now);
    frame_.input = input;
    frame_.dt = dt;
    if (scenes::NextScene next = scene->update(shared, frame_)) scene = std::move(next);
    frame_ = {};
  }
  void wait(double ms) { step({}, ms); }
  void click(Vec2 at) { step(clicking(at)); }
  void press(bool InputFrame::* key) { step(pressing(key)); }
  void tap(Vec2 direction) {
    step({{.move = direction}});
    step();
  }
  // Clicks the entry and sits out its flash.
  void choose(int entry) {
    click(on_entry(entry));
    wait(200);
  }
  void act(AppAction request) {
    frame_.actions.push_back(std::move(request));
    step();
  }
  void hear(protocol::ServerMessage message) {
    frame_.server_messages.add(std::move(message));
    step();
  }
  void hear_signal(protocol::SignalingServerMessage message) {
    frame_.signal_messages.add(std::move(message));
    step();
  }
  void hear_phase(std::string_view json) { hear(server_msg::PhaseMsg{game::json::read<Value>(json).value()}); }

  Value detail(const char* member) const { return scene->observable().at(member); }
  std::vector<std::string> sent() { return server_.take_texts(shared); }

 private:
  scenes::SceneFrame frame_;
  RecordingServer server_;

 public:
  Shared shared{.player_id = "me", .player_name = "Me"};  // after the server, so that it hangs up first
  scenes::NextScene scene = scenes::make_lobby();
};

// Team A has the left column. On its middle cell the cards cost 33, 14, 14 and 59; on its corners 66, 27, 27 and 117.
inline server_msg::PlacementStart placement_with(double budget, std::optional<double> time_limit_ms = std::nullopt) {
  using enum game::types::RoomCardType;
  return {.hand = {{"guards", Pve, "Guard Post", 2, 39.5},
                   {"heal", Heal, "Infirmary", 1, 20},
                   {"well", Resource, "Ether Well", 1, 20},
                   {"boss", Boss, "Warden's Hall", 3, 59.9}},
          .budget = budget,
          .cells = {{0, 0}, {1, 0}, {2, 0}},
          .team_a_player_ids = {"me"},
          .team_b_player_ids = {"bob"},
          .time_limit_ms = time_limit_ms};
}

}  // namespace client::test
