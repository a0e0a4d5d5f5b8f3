// Predicting clients and a game server joined by delay lines, on a clock that only the test moves. Every message still
// travels as JSON text.
#pragma once

#include <list>

#include "client/src/net/delay_line.hpp"
#include "client/src/sources/predicted_source.hpp"
#include "client/tests/support/game_server.hpp"

namespace client::test {

// What the application and the battle scene do around a predicted source, in their order.
class PredictingPlayer {
 public:
  PredictingPlayer(const std::string& player_id, Smoothing smoothing)
      : id(player_id), source(player_id, Interpolation::On, smoothing) {}

  // One update of 16 ms. Gives what has to be sent.
  std::vector<protocol::ClientMessage> update(const std::vector<protocol::ServerMessage>& arrived,
                                              double round_trip_ms);

  const protocol::ServerFrame& frame() const { return *source.render_frame(); }
  const protocol::ServerFrameUnit& unit(const std::string& unit_id) const { return *frame().find_unit(unit_id); }
  std::uint64_t resyncs() const { return source.stats().value().resyncs; }
  // Null unless the engine's history holds that frame and all its inputs are the server's.
  const game::types::GameSimulationState* confirmed_state(std::uint64_t frame_number) const;

  std::string id;
  PredictedFrameSource source;
  game::types::InputSnapshot input;                 // the next to be sent; its presses then clear
  std::vector<protocol::ServerFrameEvents> played;  // each tick's, once

 private:
  void play_events(const protocol::ServerFrame& shown);

  std::optional<std::uint64_t> last_played_tick_;
  std::uint64_t seq_ = 0;
};

class VirtualMatch {
 public:
  // Every unit of the configuration gets a player. Returns once all of them are in the battle.
  VirtualMatch(const game::types::BattleConfig& config, FakeLatency latency, BattleRules rules = {},
               Smoothing smoothing = Smoothing::On);
  VirtualMatch(const VirtualMatch&) = delete;
  VirtualMatch& operator=(const VirtualMatch&) = delete;

  void run(int ticks = 1);
  // Stops the server and lets everything on its way arrive.
  void settle();

  PredictingPlayer& player(const std::string& id) { return seat(id).player; }
  GameServer& server() { return server_; }
  HostedBattle& battle() { return server_.game_of(seats_.front().player.id)->battle.value(); }
  // As if the server had sent it now.
  void inject(const std::string& id, const protocol::ServerMessage& message);

 private:
  struct Seat {
    PredictingPlayer player;
    DelayLine up;
    DelayLine down;
  };

  Seat& seat(const std::string& id);
  void update_players();

  FakeLatency latency_;
  double now_ms_ = 0.0;
  std::list<Seat> seats_;
  GameServer server_;
};

}  // namespace client::test
