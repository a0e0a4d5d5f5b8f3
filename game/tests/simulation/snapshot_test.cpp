#include <gmock/gmock.h>

#include "game/src/simulation/modes.hpp"
#include "game/tests/support/counted_new.hpp"
#include "game/tests/support/random_play.hpp"
#include "game/tests/support/small_campaign.hpp"

namespace game::test {
namespace {

GameSimulationState sent(Play& play) { return received_state(state_text(play.sim().save_state())); }

TEST(Snapshot, InMemoryItBringsBackWhatTheWireLeavesOut) {
  Play play = Play::practice(UnitClass::Operator);
  play.state().combo.tech_windows[kP1] = {.distinct = 3, .until = 1000};
  const GameSimulationState before = play.state();
  const GameSimulationState snapshot = play.sim().save_state();
  EXPECT_FALSE(snapshot.pvp_campaign);

  play.press(kP1, Guard).run();
  play.battle().unit_configs[kP1].skill_build = skill_tree::default_build();
  play.state().dummy_hits[kDummy] = {16, 1};
  play.state().wave_timer_ms = 16;
  play.sim().load_state(snapshot);
  EXPECT_TRUE(play.state() == before);
  EXPECT_EQ(get_unit_skill_build(play.battle(), kP1), nullptr) << "a first purchase is rolled back too";
}

TEST(Snapshot, FromTheWireItIsCompletedFromTheBattlesOwnSetUp) {
  Play play = Play::practice(UnitClass::Witch);
  play.state().combat_ai.pack_roles = {{"a", PackRole::Pressure}, {"b", PackRole::Flank}, {"a", PackRole::Flank}};
  const GameSimulationState received = sent(play);
  play.give_nodes(kP1, {}).state().combo.tech_windows[kP1] = {};

  play.sim().load_state(received);
  EXPECT_TRUE(play.state().combo.tech_windows.contains(kP1));
  EXPECT_TRUE(play.battle().campaign().skill_builds.contains(kP1));
  EXPECT_EQ(play.state().projections.get_unit_class(kP1), UnitClass::Witch);
  EXPECT_TRUE(play.state().bullets.pattern_defs.contains("ring"));
  EXPECT_THAT(play.state().combat_ai.pack_roles,
              testing::ElementsAre(std::pair{"a", PackRole::Flank}, std::pair{"b", PackRole::Flank}));
  EXPECT_TRUE(play.sim().save_state().is_complete);
}

TEST(Snapshot, NeverSwitchesAModeOnOrOff) {
  Play plain = Play::practice(UnitClass::Witch);
  Play campaign = plain;
  set_dungeon_mode(campaign.battle(), {.rooms = {{.id = "hall"}}});
  campaign.give_nodes(kP1, {}).battle().campaign_mode = true;
  const GameSimulationState plain_state = sent(plain);

  plain.sim().load_state(sent(campaign));
  EXPECT_FALSE(plain.state().dungeon);
  EXPECT_FALSE(plain.sim().save_state().pvp_campaign);
  EXPECT_NE(get_unit_skill_build(plain.battle(), kP1), nullptr) << "the campaign's builds are taken all the same";

  campaign.sim().load_state(plain_state);
  EXPECT_TRUE(campaign.state().dungeon);
  EXPECT_TRUE(campaign.sim().save_state().pvp_campaign.value().skill_builds.contains(kP1));
}

// A fight a while in, every unit with a build: the builds and the campaign part are what a copy costs most.
Play fought_a_while(Play play) {
  for (const Tavrin& unit : play.battle().roster) play.give_nodes(unit.id, {});
  Masher masher(7);
  for (int tick = 0; tick < 90; ++tick) {
    keep_fight_going(play.battle());
    play.sim().tick(masher.inputs(play.battle()));
  }
  return play;
}

TEST(Snapshot, ASaveIntoAUsedSlotAllocatesNothingAndALoadAlmostNothing) {
  Play four = Play::duel(UnitClass::Operator, UnitClass::Witch);
  four.join("p3", UnitClass::Dictator, {300, 150}).join("p4", UnitClass::Vampire, {300, 350}).make_pvp();
  for (Play play : {fought_a_while(four), fought_a_while(late_campaign_brawl())}) {
    SCOPED_TRACE(play.battle().campaign_mode ? "campaign" : "four players");
    GameSimulationState slot;
    play.sim().save_state(slot);
    const std::uint64_t before_save = allocations();
    play.sim().save_state(slot);
    EXPECT_EQ(allocations() - before_save, 0U);

    const std::uint64_t before_load = allocations();
    play.sim().load_state(slot);
    EXPECT_LE(allocations() - before_load, 2U);
    EXPECT_TRUE(play.sim().save_state() == slot);
  }
}

TEST(Snapshot, AReceivedRayFindsItsMoveByIdOrIsDropped) {
  Play play = Play::practice(UnitClass::Operator);
  for (const char* id : {"witch_A", "operator_B", "support_A", ""}) {
    play.state().active_ray_specials.push_back({.unit_id = kP1, .def_id = id});
  }
  play.sim().load_state(sent(play));
  ASSERT_EQ(play.state().active_ray_specials.size(), 1U);
  EXPECT_EQ(play.state().active_ray_specials[0].def.value().id, "operator_B");
}

}  // namespace
}  // namespace game::test
