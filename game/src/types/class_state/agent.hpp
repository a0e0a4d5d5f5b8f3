// What the agent keeps between ticks. Her knife is the shared KnifeInFlight.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

// A running Ether Siphon. It breaks when hit points or ether fall below what it last saw.
struct RechargeChannel {
  double elapsed_ms = 0.0;
  double last_hp = 0.0;
  double last_ether = 0.0;

  bool operator==(const RechargeChannel&) const = default;
  static void describe(auto& table) {
    table.record("RechargeChannel");
    table.required("elapsedMs", &RechargeChannel::elapsed_ms);
    table.required("lastHp", &RechargeChannel::last_hp);
    table.required("lastEther", &RechargeChannel::last_ether);
  }
};

}  // namespace game::types
