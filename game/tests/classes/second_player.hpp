// The setting of most class tests: the class under test is the second PvP player, whose body is never the active one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/tests/support/play.hpp"

namespace game::test {

using Amounts = std::vector<double>;
using Texts = std::vector<std::string>;

// kP2 at (400, 250), aiming west at kP1, a striker with 150 hp who stands `gap` away.
inline Play facing_striker(UnitClass unit_class, double gap = 200.0) {
  return Play::duel(UnitClass::Striker, unit_class).place(kP1, {400.0 - gap, 250.0}).aim(kP2, {0.0, 250.0});
}

// Presses, keeps the key down for that many more ticks, and lets go: the hold has then lasted 16 ms for each.
inline Play& hold_for(Play& play, const std::string& id, Key key, int ticks) {
  return play.hold(id, key).run(1 + ticks).release(id, key).run();
}

inline int ticks_until_flash(Play& play, std::string_view text) {
  return play.run_until([&] { return play.flashed(text); });
}

// The latest with this text, or a blank one after failing the test.
inline SpecialFlashEvent last_flash(const Play& play, std::string_view text) {
  const std::vector<SpecialFlashEvent>& all = play.events().special_flashes;
  const auto found = std::ranges::find(all.rbegin(), all.rend(), text, &SpecialFlashEvent::move_name);
  EXPECT_NE(found, all.rend()) << "no flash " << text;
  return found == all.rend() ? SpecialFlashEvent{} : *found;
}

inline std::vector<FriendlyProjectile> live_rounds_of(Play& play, std::string_view kind) {
  std::vector<FriendlyProjectile> rounds = play.state().friendly_projectiles;
  std::erase_if(rounds, [&](const FriendlyProjectile& round) { return !round.active || round.kind != kind; });
  return rounds;
}

inline testing::AssertionResult is_near(Point actual, Point expected) {
  if (distance(actual, expected) < 1e-6) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "is at (" << actual.x << ", " << actual.y << ")";
}

}  // namespace game::test
