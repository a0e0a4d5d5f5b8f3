// The lobby hearing of a server that names 80,000 peers, of whom a room keeps three: in one "joined" (which "all_ready"
// shares), as a stream of "peer_joined", and as a stream of "peer_left". Each is the work of one frame on the main
// thread; a frame lasts 16.7 ms.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "client/src/scenes/scene.hpp"
#include "client/src/shared.hpp"

namespace {

namespace reply = protocol::signal_reply;

constexpr int kPeers = 80'000;

std::vector<std::string> peer_ids(int count) {
  std::vector<std::string> ids;
  ids.reserve(static_cast<std::size_t>(count));
  for (int peer = 0; peer < count; ++peer) ids.push_back(fmt::format("player-{}-{}", 100'000 + peer, peer % 97));
  return ids;
}

// Hands the lobby one frame's messages, made afresh outside the measured time, with an empty room each time.
void hear_in_one_frame(benchmark::State& state, const auto& make_messages) {
  client::Shared shared{.player_id = "me"};
  const client::scenes::NextScene lobby = client::scenes::make_lobby();
  for (auto _ : state) {
    state.PauseTiming();
    shared.room = {.peers_left_out = true};  // already said, or each round would write a line
    client::scenes::SceneFrame frame;
    for (protocol::SignalingServerMessage& message : make_messages()) frame.signal_messages.add(std::move(message));
    state.ResumeTiming();
    benchmark::DoNotOptimize(lobby->update(shared, frame));
  }
  if (shared.room.peers.size() != client::Room::kMostPeers) state.SkipWithError("the room's peers were not listed");
  state.SetItemsProcessed(state.iterations() * kPeers);
}

void lobby_hears_joined(benchmark::State& state) {
  hear_in_one_frame(
      state, [] { return std::vector<protocol::SignalingServerMessage>{reply::Joined{"ROOM1", peer_ids(kPeers)}}; });
}
BENCHMARK(lobby_hears_joined)->Unit(benchmark::kMillisecond);

void lobby_hears_peers_join_one_by_one(benchmark::State& state) {
  hear_in_one_frame(state, [] {
    std::vector<protocol::SignalingServerMessage> messages;
    for (std::string& id : peer_ids(kPeers)) messages.emplace_back(reply::PeerJoined{std::move(id)});
    return messages;
  });
}
BENCHMARK(lobby_hears_peers_join_one_by_one)->Unit(benchmark::kMillisecond);

// The room's own peers leave last, after all those that it never had.
void lobby_hears_peers_leave_one_by_one(benchmark::State& state) {
  client::Shared shared{.player_id = "me"};
  const client::scenes::NextScene lobby = client::scenes::make_lobby();
  const std::vector<std::string> ids = peer_ids(kPeers);
  for (auto _ : state) {
    state.PauseTiming();
    shared.room = {};
    shared.add_peers({ids.end() - client::Room::kMostPeers, ids.end()});
    client::scenes::SceneFrame frame;
    for (const std::string& id : ids) frame.signal_messages.add(reply::PeerLeft{id});
    state.ResumeTiming();
    benchmark::DoNotOptimize(lobby->update(shared, frame));
  }
  if (!shared.room.peers.empty()) state.SkipWithError("the peers did not all leave");
  state.SetItemsProcessed(state.iterations() * kPeers);
}
BENCHMARK(lobby_hears_peers_leave_one_by_one)->Unit(benchmark::kMillisecond);

}  // namespace
