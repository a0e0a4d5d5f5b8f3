#include <gtest/gtest.h>

#include "game/src/systems/parry.hpp"
#include "game/src/systems/projection.hpp"

namespace game::systems {
namespace {

// Supports have 100 hit points and 170 ether.
ProjectionSystem supports(std::initializer_list<const char*> ids) {
  ProjectionSystem bodies;
  for (const char* id : ids) bodies.deploy(create_tavrin(id, id, UnitClass::Support), 0, 0);
  return bodies;
}

TEST(Vitals, AStrikerIsDeployedWithHalfAsManyHitPointsAgain) {
  ProjectionSystem bodies;
  bodies.deploy({.id = "base", .unit_class = UnitClass::Striker}, 0, 0);
  bodies.deploy({.id = "own", .unit_class = UnitClass::Striker, .hp = 101}, 0, 0);
  EXPECT_EQ(bodies.projections.find("base")->max_hp, 225);
  EXPECT_EQ(bodies.projections.find("base")->ether, 180);
  EXPECT_EQ(bodies.projections.find("own")->hp, 151);
}

TEST(Vitals, ABulletStingsThenBleedsThroughBonusHitPointsFirst) {
  ProjectionSystem bodies = supports({"unit"});
  const ProjectionState& body = *bodies.projections.find("unit");
  bodies.grant_bonus_hp("unit", 3.1);
  bodies.apply_bullet_damage("unit", 30);
  EXPECT_EQ(body.hp, 100);
  EXPECT_EQ(body.bleed_hp, 15);

  EXPECT_DOUBLE_EQ(bodies.drain_bleed(16).at(0).amount, 0.16);
  EXPECT_DOUBLE_EQ(body.hp, 99.94);
  EXPECT_DOUBLE_EQ(bodies.bonus_absorbed["unit"], 3.1);
}

TEST(Vitals, NeitherBleedNorAPriceTakesTheLastHitPoint) {
  ProjectionSystem bodies = supports({"unit"});
  EXPECT_FALSE(bodies.spend_hp("unit", 100));
  EXPECT_TRUE(bodies.spend_ether("unit", 170));
  bodies.apply_bullet_damage("unit", 400);
  for (int tick = 0; tick < 400; ++tick) bodies.drain_bleed(16);
  EXPECT_DOUBLE_EQ(bodies.projections.find("unit")->hp, 1);
  EXPECT_EQ(bodies.projections.find("unit")->bleed_hp, 0);
}

TEST(Vitals, EachDeathIsReportedOnceAndPassesTheFocusOn) {
  ProjectionSystem bodies = supports({"first", "second", "third"});
  bodies.apply_melee_damage("first", 130);
  bodies.apply_melee_damage("second", 100);
  bodies.heal_hp("second", 50);
  EXPECT_EQ(bodies.update(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(bodies.projections.find("first")->hp, 0);
  EXPECT_EQ(bodies.active_id, "third");

  bodies.apply_melee_damage("third", 100);
  EXPECT_EQ(bodies.update(), std::vector<std::string>{"third"});
  EXPECT_EQ(bodies.get_active_projection(), nullptr);
}

TEST(Vitals, TheActiveUnitCoolsFiveTimesAsFast) {
  ProjectionSystem bodies = supports({"active", "idle"});
  bodies.add_heat("active", 120);
  bodies.add_heat("idle", 120);
  bodies.update_heat(1000);
  EXPECT_EQ(bodies.get_heat_damage_multiplier("active"), 0.75);
  EXPECT_EQ(bodies.get_heat_vulnerability_multiplier("idle"), 1.45);
}

TEST(Guard, AParryLastsSixteenTicksAndThenCoolsDown) {
  ParrySystem parry;
  EXPECT_FALSE(parry.check_deflection("unit"));
  EXPECT_TRUE(parry.states.empty());

  ASSERT_TRUE(parry.activate_parry("unit"));
  for (int tick = 0; tick < 15; ++tick) parry.advance_timers(16);
  EXPECT_TRUE(parry.check_deflection("unit"));
  parry.advance_timers(16);
  EXPECT_EQ(parry.states["unit"], ParryState{.cooldown = 784});
  EXPECT_FALSE(parry.activate_parry("unit"));
  EXPECT_FALSE(parry.activate_enhanced_parry("unit", 400));
  EXPECT_TRUE(parry.activate_deflect("unit", 400));
}

TEST(Guard, BlockstunDropsTheBlockAndBarsEveryGuard) {
  ParrySystem parry;
  parry.start_blocking("unit");
  parry.apply_blockstun("unit", 20);
  parry.advance_timers(16);
  parry.start_blocking("unit");
  EXPECT_FALSE(parry.is_blocking("unit"));
  EXPECT_FALSE(parry.activate_parry("unit"));
  EXPECT_FALSE(parry.activate_deflect("unit", 400));

  parry.advance_timers(16);
  parry.start_blocking("unit");
  EXPECT_TRUE(parry.is_blocking("unit"));
  parry.stop_blocking("unit");
  EXPECT_EQ(parry.states["unit"], ParryState{.cooldown = 800});
}

}  // namespace
}  // namespace game::systems
