// One battle as a game server runs it: our own simulation, fed by the players' inputs. It has no clock and no socket.
#pragma once

#include <deque>

#include "protocol/src/client.hpp"
#include "protocol/src/frame_builder.hpp"
#include "protocol/src/server.hpp"

namespace client::test {

// The protocol leaves open which a server does, so the client has to cope with both.
enum class InputTiming : std::uint8_t { AtNamedFrame, OnArrival };

struct BattleRules {
  InputTiming input_timing = InputTiming::AtNamedFrame;
  std::uint32_t countdown_ticks = 0;
};

class HostedBattle {
 public:
  HostedBattle(game::types::BattleConfig config, BattleRules rules);

  void receive(const std::string& player, const protocol::client_msg::Input& input);
  // The "tick" and the "frame" that go to every player.
  std::vector<protocol::ServerMessage> tick();

  protocol::ServerMessage start_message() const;
  protocol::ServerMessage sync_message() const;
  protocol::ServerFrame frame(protocol::WithArena with_arena = protocol::WithArena::No) const;

  const game::types::BattleConfig& config() const { return simulation_.battle().config; }
  const game::types::GameSimulationState& state() const { return simulation_.state(); }
  // To change the battle behind the clients' backs.
  game::simulation::Battle& battle() { return simulation_.battle(); }

 private:
  struct Seat {
    std::deque<protocol::client_msg::Input> waiting;
    game::types::InputSnapshot held;
    std::uint64_t acknowledged = 0;
  };

  game::types::InputSnapshot take_due_input(Seat& seat) const;
  protocol::SharedState saved_state() const;

  BattleRules rules_;
  game::simulation::GameSimulation simulation_;
  protocol::FrameRecorder recorder_;
  game::utils::OrderedMap<Seat> seats_;  // in player order
};

}  // namespace client::test
