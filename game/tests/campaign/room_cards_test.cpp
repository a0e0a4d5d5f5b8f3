#include "game/src/systems/room_effect.hpp"
#include "game/tests/campaign/round.hpp"

namespace game::test {
namespace {

using enum RoomCardType;

Round with_cards(std::vector<RoomEffect> cards) {
  return Round([&](PvpCampaignConfig& config) { config.room_effects = std::move(cards); });
}

// From the base; ends with the tick in which the unit crosses over.
void walk_into_the_hall(Round& round, const std::string& id) {
  round.move(id, 1, 0).run_until([&] { return !round.room_of(id).empty() && round.room_of(id) != "base_a"; });
  round.move(id, 0, 0);
}

TEST(RoomCard, EnemiesAppearOnceForEachVisitorAndServeTheRoomsOwner) {
  Round round = with_cards({{"hall_a", Pve, 2}});
  SeededRng draws = round.state().rng;
  walk_into_the_hall(round, kA1);
  ASSERT_EQ(round.living_guards(), 3U);
  for (const char* index : {"0", "1", "2"}) {
    const Fighter& guard =
        round.fighter("pve_hall_a_" + std::string(index) + "_" + std::to_string(round.state().frame_number));
    EXPECT_EQ(guard.x, 360 + 300 * (0.3 + 0.4 * draws.next_fraction()));
    EXPECT_EQ(guard.y, 360 + 300 * (0.3 + 0.4 * draws.next_fraction()));
    EXPECT_EQ(std::tuple(guard.hp, guard.speed, round.campaign().garrison_team.get(guard.id)),
              std::tuple(60.0, 140.0, "A"));
  }
  EXPECT_EQ(round.state().rng, draws);
  EXPECT_EQ(round.enter(kA1, "base_a").enter(kA1, "hall_a").living_guards(), 3U);
  EXPECT_EQ(round.enter(kA2, "hall_a").living_guards(), 6U);
}

TEST(RoomCard, AChallengeAndABossComeOnceAndFightEveryoneInAnOpenRoom) {
  Round round = with_cards({{"lane_n", Challenge, 1}, {"plaza", Boss, 2}});
  round.enter(kA1, "lane_n").enter(kB1, "lane_n").enter(kA2, "plaza").enter(kB2, "plaza");
  ASSERT_EQ(round.living_guards(), 3U + 1U);
  const Fighter& guard = round.fighter("pve_lane_n_0_2");
  EXPECT_EQ(std::pair(guard.max_hp, guard.speed), std::pair(60.0, 110.0));
  const Fighter& boss = round.fighter("boss_plaza_6");
  EXPECT_EQ(std::pair(boss.max_hp, boss.def.melee_stats.damage), std::pair(560.0, 28.0));
  EXPECT_TRUE(round.campaign().garrison_team.empty());
  round.run_until([&] { return round.hp_lost(kA2) + round.hp_lost(kB2) > 0; });
}

TEST(RoomCard, AnOutlandishStrengthSpawnsABoundedCrowd) {
  for (const RoomCardType card : {Pve, Challenge}) {
    EXPECT_EQ(with_cards({{"hall_a", card, 4294967295U}}).enter(kA1, "hall_a").living_guards(), 256U);
  }
}

TEST(RoomCard, AnItemGoesToTheFirstVisitorOnly) {
  for (const auto& [card, hp, refills, shield] :
       {std::tuple{GoldenGun, 120.0, true, 1600.0}, {Weapon, 50.0, true, 0.0}, {Ability, 25.0, false, 2000.0}}) {
    Round round = with_cards({{"hall_a", card, 2}});
    round.body(kA1).hp = round.body(kA2).hp = 10;
    round.body(kA1).ether = 0;
    walk_into_the_hall(round, kA1);
    EXPECT_EQ(std::tuple(round.hp(kA1), round.body(kA1).ether == 180, round.timers(kA1).invuln_timer),
              std::tuple(hp, refills, shield));
    EXPECT_EQ(round.enter(kA2, "hall_a").hp(kA2), 10);
    EXPECT_EQ(round.events().parry_flashes.size(), 1U);
  }
}

TEST(RoomCard, AurasWorkOnWhoeverIsInTheRoom) {
  const auto after_two_seconds = [](std::vector<RoomEffect> cards) {
    Round round = with_cards(std::move(cards));
    round.body(kA1).hp = round.body(kB1).hp = 10;
    round.body(kA1).ether = 0;
    round.run(125);
    return round;
  };
  Round round = after_two_seconds({{"base_a", Heal, 2},
                                   {"base_a", Resource, 3},
                                   {.room_id = "base_b", .card_type = Heal, .strength = 9, .active = false}});
  EXPECT_NEAR(round.hp(kA1), 10 + 2 * 10, 1e-9);
  EXPECT_NEAR(round.body(kA1).ether - after_two_seconds({}).body(kA1).ether, 2 * 24, 1e-9);
  EXPECT_EQ(round.hp(kB1), 10);
}

TEST(RoomCard, ASelfDestructHurtsThoseStillInsideWhenItsFuseEnds) {
  for (const auto& [strength, damage] : {std::pair{3U, 70.0}, {0U, 40.0}}) {
    Round round = with_cards(
        {{.room_id = "hall_a", .card_type = SelfDestruct, .strength = strength, .timer_ms = 3000, .elapsed_ms = 0}});
    round.enter(kA2, "hall_a").enter(kA2, "base_a").enter(kA1, "hall_a");
    EXPECT_EQ(round.run_until([&] { return !round.events().explosions.empty(); }), 188 - 5);
    round.run(200);
    EXPECT_EQ(std::pair(round.hp_lost(kA1), round.hp_lost(kA2)), std::pair(damage, 0.0));
    EXPECT_EQ(round.damage_numbers(), std::vector{damage});
  }
  std::vector<RoomEffect> no_fuse{{.room_id = "r", .card_type = SelfDestruct, .elapsed_ms = 0}};
  on_unit_enter_room(no_fuse, "r", kA1);
  EXPECT_TRUE(no_fuse[0].entry_processed.empty());
}

TEST(RoomCard, APairOfTeleportersCarriesEachUnitOnce) {
  Round round = with_cards({{.room_id = "hall_a", .card_type = Teleport, .paired_room_id = "lane_s"},
                            {.room_id = "lane_s", .card_type = Teleport, .paired_room_id = "hall_a"}});
  walk_into_the_hall(round, kA1);
  EXPECT_EQ(round.position(kA1), room_center("lane_s"));
  EXPECT_EQ(round.campaign().fog->team_a_visible.back(), "lane_s");
  EXPECT_EQ(round.enter(kA1, "hall_a").room_of(kA1), "hall_a");
  EXPECT_EQ(round.enter(kA1, "lane_s").room_of(kA1), "lane_s");
}

TEST(SpawnRoom, TheFirstRaidIsMetByOneFreeGarrisonThatSparesItsOwnTeam) {
  Round round;
  EXPECT_EQ(round.enter(kB1, "hall_b").enter(kB1, "base_b").living_guards(), 0U);
  round.place(kA1, {1400, 400}).place(kA2, {1400, 620}).run();
  EXPECT_EQ(round.living_guards(), 3U);
  round.place(kB1, room_center("lane_n")).place(kB2, room_center("lane_s")).run(170);
  EXPECT_EQ(round.room("base_b").owner, TeamId::B) << "a guarded room cannot be taken";
  round.enter(kB1, "base_b").run_until([&] { return round.hp_lost(kA1) + round.hp_lost(kA2) > 30; });
  EXPECT_EQ(round.hp_lost(kB1), 0);
}

}  // namespace
}  // namespace game::test
