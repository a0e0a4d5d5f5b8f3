#include "game/src/systems/class_special.hpp"

#include <gtest/gtest.h>

#include "game/src/json/codec.hpp"
#include "game/src/systems/assassin_poker.hpp"
#include "game/src/types/class_state/shared.hpp"

namespace game::systems {
namespace {

TEST(MoveTable, EveryBaseMoveIsFoundAgainByItsId) {
  for (const UnitClass unit_class : json::enum_values<UnitClass>()) {
    for (const SpecialSlot slot : json::enum_values<SpecialSlot>()) {
      const SpecialMoveDef& def = get_special_def(unit_class, slot);
      EXPECT_EQ(resolve_special_def_id(def.id), def) << def.id;
    }
  }
  EXPECT_EQ(resolve_special_def_id("fighter_gou_A")->name, "Hayate Step");
  EXPECT_EQ(resolve_special_def_id("fighter_gou_C")->id, "fighter_C");
  EXPECT_EQ(resolve_special_def_id("wizard_A").error(), "unknown unit class in ray special defId: wizard");
  EXPECT_EQ(resolve_special_def_id("operator_form_A").error(), "unknown special slot in ray special defId: form");
  EXPECT_EQ(resolve_special_def_id("operator").error(), "unknown special slot in ray special defId: ");
}

TEST(ClassRecords, LeaveDefaultsOutOfTheirJson) {
  ActiveRaySpecial ray = ActiveRaySpecial::cast("p1", get_special_def(UnitClass::Operator, SpecialSlot::B), 0.5);
  EXPECT_EQ(json::write(ray),
            R"({"unitId":"p1","angle":0.5,"defId":"operator_B","elapsed":0.0,"hitIds":[],"stopped":false})");
  ray.echo_offset = {-30.0, 22.0};
  ray.perfect = true;
  EXPECT_TRUE(json::write(ray).ends_with(R"("echoOffset":[-30.0,22.0],"perfect":true})"));

  EXPECT_EQ(json::read<AssassinPoker>(R"({"tier":2})").value(), (AssassinPoker{.tier = 2, .chips = 10000.0}));
  EXPECT_FALSE(json::write(AssassinPoker{}).contains("shotBuff"));
  EXPECT_TRUE(json::write(AssassinPoker{.shot_buff = ShotBuff::SuitedPair}).contains(R"("shotBuff":"suited_pair")"));
  EXPECT_EQ(json::read<AssassinPoker>(R"({"shotBuff":2})").value().shot_buff, ShotBuff::SuitedPair);
  EXPECT_FALSE(json::read<AssassinPoker>(R"({"shotBuff":6})"));
}

TEST(ClassSpecialSystem, APoisonTicksOnItsLastUpdateToo) {
  ClassSpecialSystem specials;
  specials.add_dot("enemy", 5.0, 3000.0, 500.0);
  std::vector<int> ticked_in;
  for (int update = 1; !specials.dots.empty(); ++update) {
    if (!specials.update(16.0, {}).dot_ticks.empty()) ticked_in.push_back(update);
  }
  EXPECT_EQ(ticked_in, (std::vector{32, 63, 94, 125, 157, 188}));
}

TEST(ClassSpecialSystem, APoisonWithAnAbsurdIntervalCannotHangTheUpdate) {
  ClassSpecialSystem specials;
  specials.add_dot("never", 5.0, 3000.0, 0.0);
  specials.add_dot("always", 5.0, 3000.0, 1e-300);
  EXPECT_EQ(specials.update(16.0, {}).dot_ticks.size(), 64U);
  ASSERT_EQ(specials.dots.size(), 1U);
  EXPECT_EQ(specials.dots[0].target_id, "always");
}

TEST(ClassSpecialSystem, MinesAndTurretsReachStrictlyWithinTheirRange) {
  ClassSpecialSystem specials;
  specials.placements = {{.id = "mine", .type = PlacementType::Mine, .remaining_ms = -1.0},
                         {.id = "turret", .type = PlacementType::Turret, .y = 100.0, .remaining_ms = 8000.0}};
  const EnemyRef at_the_edge[] = {{"first", 30.0, 0.0}, {"second", -30.0, 0.0}};
  const ClassSpecialUpdateResult first = specials.update(16.0, at_the_edge);
  EXPECT_TRUE(first.triggered_mines.empty());
  ASSERT_EQ(first.turret_shots.size(), 1U);
  EXPECT_EQ(first.turret_shots[0].to_x, 30.0);

  // A third of a second is 21 updates.
  for (int update = 0; update < 20; ++update) EXPECT_TRUE(specials.update(16.0, at_the_edge).turret_shots.empty());
  const EnemyRef inside[] = {{"first", 29.9, 0.0}};
  const ClassSpecialUpdateResult last = specials.update(16.0, inside);
  EXPECT_EQ(last.turret_shots.size(), 1U);
  EXPECT_EQ(last.triggered_mines.size(), 1U);
  EXPECT_EQ(specials.placements.size(), 1U);
}

TEST(ClassSpecialSystem, AMovementWithoutDurationStandsAtItsTarget) {
  ClassSpecialSystem specials;
  specials.start_movement({.unit_id = "p1", .target_x = 80.0});
  EXPECT_EQ(specials.get_movement_position("p1"), (Point{80.0, 0.0}));
  EXPECT_EQ(specials.update(16.0, {}).finished_movements.size(), 1U);
  EXPECT_FALSE(specials.is_in_special_movement("p1"));
}

}  // namespace
}  // namespace game::systems
