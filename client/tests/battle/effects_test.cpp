#include <gmock/gmock.h>

#include "client/src/scenes/battle/fx.hpp"
#include "client/src/scenes/battle/guns.hpp"

namespace client::test {
namespace {

using namespace scenes::battle;

std::vector<std::size_t> kinds_in(const FxSystem& system) {
  std::vector<std::size_t> kinds;
  for (const Fx& effect : system.effects) kinds.push_back(effect.kind.index());
  return kinds;
}

template <class... Kinds>
std::vector<std::size_t> kinds() {
  return {FxKind(Kinds{}).index()...};
}

TEST(Effects, ASpecialFlashShowsAccordingToItsName) {
  const std::vector<std::pair<protocol::SpecialFlashEvent, std::vector<std::size_t>>> cases{
      {{.move_name = "PAID 40"}, kinds<fx::PokerFlash, fx::MoveText>()},
      {{.move_name = "DRAW K"}, {}},
      {{.move_name = "Bolt Ready"}, {}},
      {{.move_name = "Orbital Marker", .special_type = "grab"}, kinds<fx::OrbitalMarker>()},
      {{.move_name = "CRITICAL"}, kinds<fx::CriticalFlash, fx::MoveText>()},
      {{.move_name = "Suplex", .special_type = "grab"}, kinds<fx::MoveText, fx::GrabFlash>()},
  };
  for (const auto& [flash, expected] : cases) {
    FxSystem system;
    system.spawn_from_events({.events = {.special_flashes = {flash}}}, nullptr);
    EXPECT_EQ(kinds_in(system), expected) << flash.move_name;
  }
}

TEST(Effects, HitsCarryTheirAttackerAndComboAndFadeInTime) {
  ServerFrame frame{.units = {{.id = "me", .unit_class = "operator"}},
                    .combos = {{.victim_id = "dummy", .attacker_id = "me", .scaling = 0.5}}};
  frame.events.melee_hits = {{.blocked = true, .blood = true}, {.x = 3, .blood = true, .source = "me"}};
  frame.events.damage_numbers = {{.source_id = "me"}, {.victim_id = "other", .source_id = "me"}};
  FxSystem system;
  system.spawn_from_events(frame, nullptr);
  ASSERT_EQ(kinds_in(system), (kinds<fx::BlockSpark, fx::Hit, fx::Blood, fx::DamageNumber, fx::DamageNumber>()));
  EXPECT_EQ(std::get<fx::Hit>(system.effects[1].kind).source_class, "maid");
  EXPECT_EQ(std::get<fx::DamageNumber>(system.effects[3].kind).scale, 0.5);
  EXPECT_EQ(std::get<fx::DamageNumber>(system.effects[4].kind).scale, 1.0);
  system.age(600);
  EXPECT_EQ(kinds_in(system), (kinds<fx::DamageNumber, fx::DamageNumber>()));

  for (int i = 0; i < 300; ++i) system.push(fx::ParryFlash{}, {i, 0}, 100);
  EXPECT_EQ(system.effects.size(), 256U);
  EXPECT_EQ(system.effects.front().x, 44);
}

TEST(Effects, TheFogHidesEventsAndADeathShowsWhereTheBodyLastWas) {
  ArenaState arena;
  arena.rooms = {{"dark", "combat", 0, 0, 100, 100}, {"home", "entrance", 100, 0, 100, 100}};
  ServerFrame frame{.fighters = {{.id = "guard", .x = 150}, {.id = "hidden", .x = 50}}};
  frame.pvp_campaign.emplace();
  frame.events.parry_flashes = {{99.9, 0}, {100, 0}};
  FxSystem system;
  system.spawn_from_events(frame, &arena);

  frame.fighters.clear();
  frame.events = {.deaths = {"guard", "hidden", "stranger"}};
  system.spawn_from_events(frame, &arena);
  ASSERT_EQ(kinds_in(system), (kinds<fx::ParryFlash, fx::DeathBurst, fx::DeathMark>()));
  EXPECT_EQ(system.effects[2].x, 150);
}

TEST(Effects, ATracerFollowsItsShotAndOutlivesItBriefly) {
  using Shots = std::vector<protocol::ServerFrameProjectile>;
  FxSystem system;
  system.track_barrett(
      Shots{{.x = 10, .vx = 1000, .kind = "sniper_barrett"}, {.vy = 9, .kind = "sniper_barrett_light"}});
  system.track_barrett(Shots{{.x = 26, .vx = 1000, .kind = "sniper_barrett"}});
  for (int frame = 0; frame < 11; ++frame) {
    system.age(16);
    system.track_barrett({});
  }
  ASSERT_EQ(system.trails.size(), 1U);
  EXPECT_EQ(system.trails[0].start, Vec2(10, 0));
  EXPECT_EQ(system.trails[0].head, Vec2(42, 0)) << "one more tick of flight";
  system.age(16);
  EXPECT_TRUE(system.trails.empty());
}

TEST(Guns, EachRoundKicksOnceHoweverLongItIsSeen) {
  ServerFrame frame{.units = {{.id = "me"}},
                    .friendly_projectiles = {{.x = 10, .vx = 500, .kind = "smg", .source_id = "me"}}};
  Guns guns;
  guns.track_shots(frame, 1000);
  frame.friendly_projectiles[0].x = 60;
  guns.track_shots(frame, 1100);
  EXPECT_DOUBLE_EQ(guns.recoil["me"].kick, 0.035);

  frame.friendly_projectiles[0].x = 10;
  guns.track_shots(frame, 1150);
  EXPECT_DOUBLE_EQ(guns.recoil["me"].kick, 0.035 * std::exp(-1.0) + 0.035);
  EXPECT_EQ(guns.recoil["me"].shot_count, 1U);
  EXPECT_EQ(guns.aim_angles["me"].since, 1000);
  guns.expire(2050);
  EXPECT_TRUE(guns.aim_angles.empty());
}

}  // namespace
}  // namespace client::test
