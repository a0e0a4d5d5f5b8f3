// A round from its set-up to its end: control, respawns, pickups, the hunt and the hearts.
#include "game/tests/campaign/round.hpp"

#include "game/src/systems/domination.hpp"
#include "game/tests/support/random_play.hpp"

namespace game::test {
namespace {

using Ids = std::vector<std::string>;

BattleEndResult won_by(const char* team) { return {true, team}; }

TEST(RoundSetUp, AFirstRoundSealsEachTeamsRooms) {
  Round round([](PvpCampaignConfig& config) { config.domination.rooms.push_back({"lane_n", TeamId::A}); });
  const PvpCampaignSimState& state = round.campaign();
  EXPECT_EQ(std::pair(state.match_round, state.round_clock_ms), std::pair(1U, std::optional(90000.0)));
  EXPECT_EQ(state.hearts, (HeartsState{{{"base_a", TeamId::A},
                                        {"hall_a", TeamId::A},
                                        {"vault_a", TeamId::A},
                                        {"base_b", TeamId::B},
                                        {"hall_b", TeamId::B},
                                        {"vault_b", TeamId::B}},
                                       600,
                                       600,
                                       2}));
  EXPECT_EQ(get_pvp_player_ids(round.battle()), (Ids{kA1, kA2, kB1, kB2}));

  round.campaign().hearts->floor_a = 400;
  round.fall(kA1);
  set_pvp_campaign_mode(round.battle(), small_campaign().pvp_campaign_config.value());
  EXPECT_EQ(std::tuple(state.match_round, state.hearts->floor_a, get_pvp_lives(round.battle(), kA1)),
            std::tuple(2U, 400.0, 3U));
}

TEST(RoundSetUp, TheCarriedNumberDecidesWhetherThereIsAClock) {
  for (const auto& [carried, number, has_clock] : {std::tuple{0U, 1U, true}, {5U, 5U, true}, {6U, 6U, false}}) {
    Round round([&](PvpCampaignConfig& config) { config.carried_hearts = whole_hearts_in_round(config, carried); });
    EXPECT_EQ(std::pair(round.campaign().match_round, round.campaign().round_clock_ms.has_value()),
              std::pair(number, has_clock));
  }
}

TEST(RoundSetUp, MetersBonusesAndThePotComeOverFromTheRoundBefore) {
  const HuntState hunt{HuntCarried{kB1, 75}};
  Round round([&](PvpCampaignConfig& config) {
    config.carried = {
        {kA1, {.super_meter = 80, .maid_shadow_halves = 3}},
        {kA2, {.witch_overheat = 40}},
        {kB2, {.dictator_bloodlust = 120}},
        {"late",
         {.super_meter = 5, .vampire_meter = 30, .star_railgun_charge = 60, .assassin = AssassinCarry{700, 2, 3, 1}}}};
    config.carried_hearts = whole_hearts_in_round(config, 2);
    config.carried_hearts->bonus = {{kB1, {40, 100}}};
    config.carried_hunt = hunt;
  });
  GameSimulationState& state = round.state();
  EXPECT_EQ(state.maid_shadow_halves, (OrderedMap<std::uint32_t>{{kA1, 3}}));
  EXPECT_EQ(std::tuple(state.witch_overheat[kA2].value, state.dictator_bloodlust[kB2], state.vampire_form["late"].meter,
                       state.star_railgun_charge["late"]),
            std::tuple(40.0, 120.0, 30.0, 60.0));
  EXPECT_EQ(state.assassin_poker.take("late"), (AssassinPoker{.tier = 2, .drawn = 3, .strip_stage = 1, .chips = 700}));

  round.body(kA1).super_meter = 30;
  round.run();
  EXPECT_EQ(round.body(kA1).super_meter, 100);
  EXPECT_EQ(round.campaign().carried_super_pending.keys(), Ids{"late"}) << "it waits for its unit";
  EXPECT_EQ(std::pair(round.body(kB1).bonus_hp, round.body(kB1).bonus_hp_max), std::pair(40.0, 100.0));
  EXPECT_EQ(round.campaign().hunt, hunt);
}

TEST(Domination, WalkingIntoThePlazaTakesItOnceTheGraceIsOver) {
  Play play = play_campaign();
  const PvpCampaignSimState& state = play.battle().campaign();
  play.move(kA1, 1, 0).run(150).move(kA1, 0, 0);
  EXPECT_EQ(state.fog->team_a_visible, (Ids{"base_a", "hall_a", "vault_a", "plaza"}));
  play.run_until([&] { return find_room_control(state.domination, "plaza")->owner == TeamId::A; });
  EXPECT_EQ(play.state().frame_number, 313U + 157U);

  const double home_points = 470 * 20 * 0.016;
  const double plaza_points = 25 * 0.016;
  EXPECT_NEAR(state.domination->team_b_score, home_points, 1e-9);
  EXPECT_NEAR(state.domination->team_a_score, home_points + plaza_points, 1e-9);
  EXPECT_NEAR(state.economy->team_a_materials, 2000 + 0.5 * (home_points + plaza_points), 1e-9);
}

TEST(Domination, ProgressAndIncomeFollowWhoIsInTheRoom) {
  using enum TeamId;
  struct Case {
    const char* what;
    std::optional<TeamId> capturing;  // half way there
    std::vector<TeamId> present;
    bool guarded;
    double progress;
    bool pays;
  };
  for (const Case& each : {
           Case{"at peace", std::nullopt, {A}, false, 0, true},
           Case{"contested", std::nullopt, {A, B}, false, 0, false},
           Case{"one intruder", std::nullopt, {B}, false, 0.0064, false},
           Case{"two", B, {B, B}, false, 0.5 + 0.01024, false},
           Case{"four count as three", B, {B, B, B, B}, false, 0.5 + 0.01408, false},
           Case{"another team's progress is lost", A, {B}, false, 0.0064, false},
           Case{"abandoned", B, {}, false, 0.5 - 0.0064, false},
           Case{"met by the owner", B, {A, B}, false, 0.5 - 0.0064, false},
           Case{"guarded", B, {B}, true, 0, true},
       }) {
    DominationState state{.rooms = {{"r", A, false, 1000, each.capturing ? 0.5 : 0.0, each.capturing}},
                          .score_to_win = 16};
    std::vector<UnitRoom> units{{"elsewhere", B}};
    for (const TeamId team : each.present) units.push_back({"r", team});
    const std::array<std::string_view, 1> guarded{each.guarded ? "r" : "elsewhere"};
    const DominationUpdateResult result = update_domination(state, units, guarded, Captures::Allowed, kTickMs);
    EXPECT_NEAR(state.rooms[0].capture_progress, each.progress, 1e-12) << each.what;
    EXPECT_EQ(state.team_a_score, each.pays ? 16 : 0) << each.what;
    EXPECT_EQ(result.winner == A, each.pays) << each.what;
  }
  DominationState level{.team_a_score = 9, .team_b_score = 9, .score_to_win = 9};
  EXPECT_FALSE(update_domination(level, {}, {}, Captures::Allowed, kTickMs).winner);
}

TEST(Respawn, AKillPaysTheOtherTeamAndTheVictimReturnsWithItsSuperMeter) {
  Round round;
  round.kill(kB1, kA1);
  EXPECT_EQ(std::pair(round.materials(TeamId::B), get_pvp_lives(round.battle(), kA1)), std::pair(2025.0, 2U));
  round.place(kB1, room_center("base_b"));
  round.body(kA1).super_meter = 60;
  round.state().unit_ammo[kA1] = 1;
  EXPECT_EQ(round.run_until([&] { return round.body(kA1).is_deployed; }), 312)
      << "5000 ms, counting the tick of the death";
  EXPECT_EQ(round.position(kA1), (Point{room_center("base_a").x - 15, room_center("base_a").y}));
  EXPECT_EQ(std::pair(round.hp_lost(kA1), round.body(kA1).super_meter), std::pair(0.0, 60.0));
  EXPECT_FALSE(round.state().unit_ammo.contains(kA1));
}

TEST(Respawn, OnlyTheFallenChooseAndOnlySecureRooms) {
  Round round;
  EXPECT_FALSE(set_pvp_respawn_choice(round.battle(), kA2, "hall_a"));
  round.enter(kB1, "vault_a").fall(kA2);
  for (const char* room_id : {"hall_a", "vault_a", "plaza", "hall_b", "nowhere"}) {
    round.next_input(kA2).respawn_room = room_id;
    round.run();
  }
  const PvpRespawnInfo waiting = get_pvp_respawns(round.battle()).at(0);
  EXPECT_EQ(std::tuple(waiting.unit_id, waiting.chosen_room, waiting.seconds_left),
            std::tuple(kA2, "hall_a", (5000 - 6 * 16) / 1000.0));
  ASSERT_EQ(waiting.options.size(), 2U);
  EXPECT_EQ(std::tuple(waiting.options[0].cost, waiting.options[1].room_id, waiting.options[1].cost),
            std::tuple(0.0, "hall_a", 7.0))
      << "340 units at 0.02";
}

TEST(Respawn, AChoiceIsPaidForOnArrivalIfItStillHolds) {
  for (const auto& [materials, invaded, room_id, left] :
       {std::tuple{7.0, false, "hall_a", 0.0}, {6.0, false, "base_a", 6.0}, {7.0, true, "base_a", 7.0}}) {
    Round round([](PvpCampaignConfig& config) { config.room_effects = {{"hall_a", RoomCardType::Boss, 1}}; });
    round.fall(kA2).next_input(kA2).respawn_room = "hall_a";
    round.run(300);
    round.materials() = materials;
    if (invaded) round.room("hall_a") = {"hall_a", TeamId::A, false, 0, 0.9, TeamId::B};
    round.run(12);
    EXPECT_EQ(round.position(kA2), (Point{room_center(room_id).x + 15, room_center(room_id).y}));
    EXPECT_EQ(round.materials(), left);
    EXPECT_TRUE(round.campaign().respawn_choice.empty());
    EXPECT_EQ(round.living_guards(), 0U) << "respawning in a room does not set its card off";
  }
}

TEST(LanePickup, AppearsAfterEightSecondsAndReturnsAfterTwentyTwo) {
  Round round;
  const Point lane = room_center("lane_n");
  const auto on_offer = [&] { return get_pvp_item_spawns(round.battle()).size(); };
  round.place(kA1, {lane.x - 42.01, lane.y}).place(kB1, {lane.x + 42, lane.y}).body(kB1).hp = 50;
  EXPECT_EQ(round.run_until([&] { return on_offer() == 2; }), 500);
  round.run();
  EXPECT_EQ(std::tuple(round.hp(kB1), round.materials(TeamId::B), round.materials(TeamId::A)),
            std::tuple(90.0, 2018.0, 2000.0));
  EXPECT_EQ(round.events().parry_flashes, (std::vector<PositionEvent>{{lane.x, lane.y}}));
  EXPECT_EQ(round.run_until([&] { return on_offer() == 2; }), 1375);
}

TEST(Hunt, ThePotGrowsWithItsCarriersKillsAndOutlivesThem) {
  Round round;
  const std::optional<HuntState>& hunt = round.campaign().hunt;
  const Point plaza = room_center("plaza");
  EXPECT_EQ(round.run_until([&] { return hunt->phase == HuntPhase(HuntGround{plaza.x, plaza.y}); }), 938);
  round.enter(kA1, "plaza").place(kB2, room_center("lane_s")).run();
  EXPECT_EQ(hunt, (HuntState{HuntCarried{kA1, 0}}));

  round.kill(kA1, kB2);
  EXPECT_EQ(hunt, (HuntState{HuntCarried{kA1, 25}}));
  round.kill(kB1, kA1);
  EXPECT_EQ(hunt, (HuntState{HuntCarried{kB1, 25}}));
  round.place(kB1, {800, 100});
  round.fall(kB1);
  EXPECT_EQ(hunt, (HuntState{HuntGround{800, 100}, 25}));
  round.place(kA2, {842, 100}).run();
  EXPECT_EQ(hunt, (HuntState{HuntCarried{kA2, 25}}));
}

TEST(Hearts, ACapturedSealMovesAThirdOfTheHeartOntoItsPlayers) {
  Round round;
  const auto capture = [&](const std::string& id, TeamId team) {
    round.enter(id, "hall_b").run_until([&] { return round.room("hall_b").owner == team; });
    round.enter(id, "lane_n");
  };
  const HeartsState& hearts = round.campaign().hearts.value();
  capture(kA1, TeamId::A);
  EXPECT_EQ(std::tuple(hearts.floor_b, round.body(kB1).bonus_hp, round.body(kB2).bonus_hp_max),
            std::tuple(400.0, 100.0, 100.0));
  EXPECT_EQ(heart_hp(round.battle(), TeamId::B), 600);
  capture(kB2, TeamId::B);
  capture(kA2, TeamId::A);
  EXPECT_EQ(std::pair(seals_intact(hearts, TeamId::A), seals_intact(hearts, TeamId::B)), std::pair(3U, 2U));

  round.place(kB1, room_center("lane_s"))
      .place(kA1, {room_center("lane_s").x - 40, room_center("lane_s").y})
      .press(kA1, MeleeA)
      .run(30);
  EXPECT_EQ(round.hp_lost(kB1), 0);
  EXPECT_LT(round.body(kB1).bonus_hp, 100);
  EXPECT_EQ(heart_hp(round.battle(), TeamId::B), 500 + round.body(kB1).bonus_hp);
}

TEST(Hearts, FromTheSixthRoundTheyBleedAndBreakSealsToGoOn) {
  const auto first_tick_of = [](std::uint32_t number) {
    Round round([&](PvpCampaignConfig& config) {
      config.carried_hearts = whole_hearts_in_round(config, number);
      config.carried_hearts->bonus = {{kA1, {0.03, 1}}, {kA2, {0.01, 1}}, {kB1, {30, 100}}, {kB2, {10, 100}}};
    });
    round.run();
    return round;
  };
  EXPECT_EQ(heart_hp(first_tick_of(5).battle(), TeamId::B), 640);

  Round round = first_tick_of(6);  // 0.096 a tick from each team
  EXPECT_NEAR(round.body(kB1).bonus_hp, 30 - 0.072, 1e-9);
  EXPECT_NEAR(round.body(kB2).bonus_hp, 10 - 0.024, 1e-9);
  EXPECT_NEAR(round.body(kA1).bonus_hp, 100 - 0.028, 1e-9);
  EXPECT_NEAR(round.state().heart_bleed_this_tick[kA1], 0.03 + 0.028, 1e-9);
  const HeartsState& hearts = round.campaign().hearts.value();
  EXPECT_EQ(std::tuple(hearts.seals[0].intact, hearts.floor_a, hearts.floor_b), std::tuple(false, 400.0, 600.0));
}

TEST(RoundEnd, AHeartThatBleedsOutEndsTheMatch) {
  Round round([](PvpCampaignConfig& config) {
    config.carried_hearts = {
        .hearts = {.players_per_team = 2}, .bonus = {{kA1, {0.4, 100}}, {kB1, {1, 100}}}, .round = 6};
  });
  EXPECT_EQ(round.run_until([&] { return round.state().battle_ended; }), 5);
  EXPECT_EQ(round.events().battle_result, won_by("B"));
  EXPECT_TRUE(round.events().match_over);
}

TEST(RoundEnd, AHeartCanBeBeatenOutInAnyRound) {
  Round round([](PvpCampaignConfig& config) {
    config.carried_hearts = {.hearts = {.floor_b = 600, .players_per_team = 2}, .bonus = {{kA1, {1, 100}}}, .round = 3};
  });
  round.enter(kA1, "lane_n").place(kB1, {room_center("lane_n").x - 40, room_center("lane_n").y}).run(30);
  EXPECT_FALSE(round.state().battle_ended);
  round.press(kB1, MeleeA).run(30);
  EXPECT_EQ(round.events().battle_result, won_by("B"));
  EXPECT_TRUE(round.events().match_over);
}

TEST(RoundEnd, TwoDeadHeartsAreJudgedByDepthThenRoomsThenMaterials) {
  const auto outcome = [](double floor_a, std::optional<TeamId> plaza_owner, double materials_a) {
    Round round(
        [&](PvpCampaignConfig& config) { config.carried_hearts = {.hearts = {.floor_a = floor_a, .floor_b = -5}}; });
    round.room("plaza").owner = plaza_owner;
    round.materials() = materials_a;
    return round.run().events().battle_result;
  };
  EXPECT_EQ(outcome(-6, TeamId::A, 9000), won_by("B"));
  EXPECT_EQ(outcome(-5, TeamId::A, 0), won_by("A"));
  EXPECT_EQ(outcome(-5, std::nullopt, 1999), won_by("B"));
  EXPECT_EQ(outcome(-5, std::nullopt, 2000), BattleEndResult{});
}

TEST(RoundEnd, ATeamOutOfLivesLosesAndTheWinnerIsPaid) {
  Round round;
  for (int life = 0; life < 3; ++life) round.fall(kB1).run(313);
  EXPECT_FALSE(round.body(kB1).is_deployed);
  round.fall(kB2).run(313);
  round.fall(kB2).run(313);
  EXPECT_FALSE(round.state().battle_ended);
  round.kill(kA1, kB2).run(5);
  EXPECT_EQ(round.state().last_battle_result, won_by("A"));
  EXPECT_EQ(round.materials(), 2000 + 6 * 25 + 600);
  EXPECT_FALSE(round.events().match_over);
}

TEST(RoundEnd, WhenBothTeamsAreOutTeamBWinsAndIsPaidOnce) {
  Round round;
  round.campaign().lives = {{kA1, 0}, {kA2, 0}, {kB1, 0}, {kB2, 0}};
  EXPECT_EQ(round.run().events().battle_result, won_by("B"));
  round.state().battle_ended = false;
  EXPECT_TRUE(round.run().state().battle_ended);
  EXPECT_EQ(std::pair(round.materials(TeamId::A), round.materials(TeamId::B)), std::pair(2000.0, 2600.0));
}

TEST(RoundEnd, ReachingTheScoreWinsBeforeTheClockMoves) {
  Round round([](PvpCampaignConfig& config) { config.domination.score_to_win = 160; });
  round.room("hall_b").points_per_sec = 1000;
  EXPECT_EQ(round.run_until([&] { return round.state().battle_ended; }), 10);
  EXPECT_EQ(round.events().battle_result, won_by("B"));
  EXPECT_EQ(round.campaign().round_clock_ms, 90000 - 9 * 16);
}

TEST(RoundEnd, TheClockGivesADrawOnLevelScores) {
  Round round;
  EXPECT_EQ(round.run_until([&] { return round.state().battle_ended; }, 6000), 5625);
  EXPECT_EQ(round.events().battle_result, BattleEndResult{});
}

TEST(RoundEnd, TheClockWaitsForASealThatIsMoreThanHalfTaken) {
  for (const auto& [room_id, overtime] : {std::pair{"hall_b", 57}, {"plaza", 1}}) {
    Round round([](PvpCampaignConfig& config) { config.domination.team_b_score = 1; });
    round.enter(kA1, room_id).run(99);
    round.campaign().round_clock_ms = 10;
    EXPECT_EQ(round.run_until([&] { return round.state().battle_ended; }), overtime);
    EXPECT_EQ(round.events().battle_result, won_by("B"));
  }
}

// Team A walks from its base into the enemy's hall and stands there until it is theirs.
void raid_the_enemy_hall(Play& play) {
  play.move(kA1, 1, 0).move(kA2, 1, 0).run(255).move(kA1, 0, 0).move(kA2, 0, 0);
  play.run_until([&] { return find_room_control(play.battle().campaign().domination, "hall_b")->owner == TeamId::A; });
}

TEST(Match, ARaidPlayedByInputsAloneWinsARoundAndItsBrokenSealStaysBroken) {
  BattleConfig config = small_campaign();
  config.pvp_campaign_config->domination.score_to_win = 300;
  Play first = play_campaign(config);
  const PvpCampaignSimState& state = first.battle().campaign();
  raid_the_enemy_hall(first);
  EXPECT_EQ(first.state().frame_number, 313U + 98U) << "the grace, then a capture by two";
  first.next_input(kA1).buy_item = "stim";
  first.run_until([&] { return first.state().battle_ended; });

  // Three rooms earn 0.32 a tick and the hall 0.16, for nobody while it is being taken.
  const double points = 410 * 0.32 + 352 * 0.48;
  EXPECT_EQ(std::pair(first.state().frame_number, first.events().battle_result),
            std::pair(std::uint64_t{410 + 352}, std::optional(won_by("A"))));
  EXPECT_NEAR(state.domination->team_b_score, 313 * 0.32 + (762 - 313) * 0.16, 1e-9);
  EXPECT_NEAR(state.economy->team_a_materials, 2000 + points / 2 - 275, 1e-9);

  HeartsCarry& carry = config.pvp_campaign_config->carried_hearts.emplace(HeartsCarry{*state.hearts, {}, 2});
  for (const std::string& id : {kB1, kB2}) carry.bonus[id] = {first.body(id).bonus_hp, first.body(id).bonus_hp_max};
  Play second = play_campaign(config);
  raid_the_enemy_hall(second);
  EXPECT_EQ(std::pair(second.battle().campaign().hearts->floor_b, second.body(kB1).bonus_hp), std::pair(400.0, 100.0));
}

TEST(CampaignStep, DoesNothingInAStateThatLacksAPart) {
  Round round;
  round.campaign().fog.reset();
  const PvpCampaignSimState before = round.campaign();
  EXPECT_EQ(round.run(3).battle().campaign(), before);
}

TEST(CampaignRollback, IsExactThroughPurchasesDeathsAndGuards) {
  for (const std::int32_t seed : {1, 2}) {
    Play play = late_campaign_brawl(seed);
    ASSERT_EQ(get_active_fighters(play.battle()).size(), 12U);
    play.battle().campaign().economy = {50000, 50000};
    for (const TeamId team : {TeamId::A, TeamId::B}) play.battle().campaign().hearts->floor(team) = 50000;
    for (const std::string& id : get_pvp_player_ids(play.battle())) play.battle().campaign().lives[id] = 50;
    const auto wear_down = [](Battle& battle) {
      if (battle.state.frame_number % 200 != 0) return;
      if (ProjectionState* body = deployed_body(battle, battle.roster[battle.state.frame_number / 200 % 4].id))
        body->hp = 0;
    };
    ASSERT_TRUE(
        rolls_back_exactly(play, {.seed = seed, .ticks = 1500, .before_tick = wear_down, .amend_input = add_requests}));

    const PvpCampaignSimState& state = play.battle().campaign();
    EXPECT_FALSE(play.state().battle_ended);
    EXPECT_LT(get_pvp_lives(play.battle(), kA1), 50U);
    EXPECT_LT(state.economy->team_a_materials, 49000);
    EXPECT_FALSE(state.skill_builds.empty());
    EXPECT_TRUE(survives_json(play.state()));
  }
}

}  // namespace
}  // namespace game::test
