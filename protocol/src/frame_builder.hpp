// Turns a local simulation into the same ServerFrame that the server would send.
#pragma once

#include <span>

#include "game/src/simulation/game_simulation.hpp"
#include "protocol/src/frame.hpp"

namespace protocol {

using game::simulation::GameSimulation;
using game::simulation::SimTickResult;
using game::types::InputSnapshot;
using game::utils::OrderedMap;

enum class WithArena : std::uint8_t { No, Yes };

// What a frame shows that the simulation does not know.
struct FrameMeta {
  OrderedMap<std::uint64_t> input_ack;
  OrderedMap<ActiveSpecial> active_specials;
  OrderedMap<double> facing;  // radians, by unit id
  std::uint64_t tick = 0;
  double timestamp = 0.0;
  WithArena with_arena = WithArena::No;
};

ServerFrame extract_server_frame(const GameSimulation& simulation, FrameMeta meta);
ServerFrameEvents extract_events(const SimTickResult& result);

// Before each tick: a unit faces its aim point, unless that lies on the unit itself.
void update_facing(OrderedMap<double>& facing, const GameSimulation& simulation, std::span<const InputSnapshot> inputs);

// Keeps each special move's animation running for as long as its flash asked.
class SpecialAnimTracker {
 public:
  // After each tick.
  void update(const SimTickResult& result);
  OrderedMap<ActiveSpecial> active_specials() const;

 private:
  struct Running {
    ActiveSpecial special;
    double remaining_ms = 0.0;
  };

  OrderedMap<Running> running_;  // by unit id
  std::uint64_t casts_ = 0;
};

// Ticks a simulation on behalf of its owner, noting what frames need beyond its state. Copy it to save it.
class FrameRecorder {
 public:
  void tick(GameSimulation& simulation, std::span<const InputSnapshot> inputs);
  ServerFrame frame(const GameSimulation& simulation, WithArena with_arena = WithArena::No) const;

 private:
  OrderedMap<double> facing_;
  SpecialAnimTracker animations_;
};

}  // namespace protocol
