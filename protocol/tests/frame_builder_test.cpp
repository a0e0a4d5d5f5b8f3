#include "protocol/src/frame_builder.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "game/src/simulation/campaign/campaign.hpp"
#include "game/src/simulation/modes.hpp"
#include "game/tests/support/random_play.hpp"
#include "protocol/src/server.hpp"

namespace protocol {
namespace {

namespace sim = game::simulation;
using game::test::kDummy;
using game::test::kP1;
using game::test::kP2;
using game::test::Play;
using sim::TeamId;
using sim::UnitClass;
using testing::ElementsAre;

ServerFrame frame_of(Play& play, WithArena with_arena = WithArena::No) {
  return extract_server_frame(play.sim(), {.with_arena = with_arena});
}

ServerFrameUnit unit_of(Play& play) { return frame_of(play).units.at(0); }

// The members of a unit's JSON that follow its class name, but for those of its gun.
json::Value gauges_of(const ServerFrameUnit& unit) {
  json::Value gauges = json::to_value(unit);
  const json::Value common = json::to_value(ServerFrameUnit{.ammo = 0, .magazine_size = 0});
  for (const auto& member : common.items()) gauges.erase(member.key());
  gauges.erase("assassin");
  return gauges;
}

TEST(FrameBuilder, EachClassShowsItsOwnGaugesAndNoOthers) {
  const std::pair<UnitClass, const char*> cases[] = {
      {UnitClass::Operator, R"({"activeShadows":0,"shadowHalves":0})"},
      {UnitClass::Fighter, R"({"stance":"kata"})"},
      {UnitClass::Assassin, R"({"stripStage":0})"},
      {UnitClass::Dictator, R"({"bloodlust":0.0,"stance":"katana"})"},
      {UnitClass::Witch, R"({"overheat":0.0})"},
      {UnitClass::Vampire, R"({"formMeter":100.0,"vampireForm":"true"})"},
      {UnitClass::Heiress, "{}"},
      {UnitClass::Star, R"({"railgunCharge":0.0})"}};
  for (const auto& [unit_class, gauges] : cases) {
    Play play = Play::practice(unit_class);
    const ServerFrameUnit unit = unit_of(play);
    EXPECT_EQ(json::write(gauges_of(unit)), gauges) << unit.unit_class;
    EXPECT_EQ(unit.assassin.has_value(), unit_class == UnitClass::Assassin);
    EXPECT_EQ(unit.ammo, unit.magazine_size);
  }
}

TEST(FrameBuilder, RunningMovesShowWhileTheyLast) {
  Play play = Play::practice(UnitClass::Heiress);
  sim::GameSimulationState& state = play.state();
  state.heiress_counter[kP1] = 0.0;
  state.heiress_decree_buffs[kP1] = 0;
  state.fighter_stun[kP1].points = 0.0;
  state.fighter_install[kP1] = {.elapsed_ms = 899.0, .mirror_x = 1.0, .mirror_y = 2.0, .swing_seq = 3};
  EXPECT_EQ(json::write(gauges_of(unit_of(play))), R"({"mirrorMs":899.0,"mirrorSwingSeq":3})");

  state.heiress_counter[kP1] = 16.0;
  state.heiress_decree_buffs[kP1] = 5;
  state.fighter_stun[kP1].points = 40.0;
  state.fighter_install[kP1].elapsed_ms = 900.0;
  state.maid_form[kP1] = {};
  state.juggles[kP1] = {};
  state.vampire_baseball[kP1].elapsed_ms = 600.0;
  EXPECT_EQ(json::write(gauges_of(unit_of(play))),
            R"({"baseball":{"msToContact":200.0,"x":120.0,"y":250.0},"counterMs":16.0,"decreeBuffs":5,"juggled":true,)"
            R"("mirror":{"x":1.0,"y":2.0},"mirrorMs":900.0,"mirrorSwingSeq":3,"stunMeter":40.0,"vampireForm":"form"})");
}

TEST(FrameBuilder, RecoveryIsNoStaggerAndBlockstunIsNoBlock) {
  Play play = Play::duel(UnitClass::Witch, UnitClass::Star);
  play.state().projections.apply_recovery(kP1, 100.0);
  play.state().projections.apply_stagger(kP2, 100.0);
  for (const std::string& id : {kP1, kP2}) play.state().parry.start_blocking(id);
  play.state().parry.apply_blockstun(kP1, 100.0);
  const ServerFrame frame = frame_of(play);
  EXPECT_EQ(std::pair(frame.units[0].staggered, frame.units[0].blocking), std::pair(false, false));
  EXPECT_EQ(std::pair(frame.units[1].staggered, frame.units[1].blocking), std::pair(true, true));
}

TEST(FrameBuilder, TheAssassinsTableIsSpelledOutForTheHud) {
  Play play = Play::practice(UnitClass::Assassin);
  sim::AssassinPoker& poker = play.state().assassin_poker[kP1];
  poker = {
      .tier = 7, .drawn = 2, .royal_armed = true, .taunt_ms = 650.0, .stake_rounds_total = 2, .stake_rounds_hit = 3};
  ServerFrameAssassin table = unit_of(play).assassin.value();
  EXPECT_EQ(table.firing_mode + " " + table.firing_mode_label, "full_house HITSCAN x5");
  EXPECT_EQ(table.shot_buff + table.shot_buff_label, "");
  EXPECT_THAT(table.card_drawn, ElementsAre(true, true, false, false, false));
  EXPECT_EQ(table.taunt_progress, 0.25);
  EXPECT_EQ(table.stake_rounds_left, 0U);
  EXPECT_FALSE(table.stake_hold_all_in);

  poker.strip_stage = 1;
  poker.shot_buff = sim::ShotBuff::DeadMansStep;
  table = unit_of(play).assassin.value();
  EXPECT_EQ(table.firing_mode + " " + table.firing_mode_label, "royal_flush ROYAL / FULL AUTO");
  EXPECT_EQ(table.shot_buff + " " + table.shot_buff_label, "dead_mans_step DEAD MAN'S STEP");
}

TEST(FrameBuilder, OnlyLiveSwingsBulletsAndFightersAreListedButEveryUnit) {
  Play play = Play::practice(UnitClass::Witch);
  play.body(kP1).is_deployed = false;
  play.add_fighter(game::test::brawler_def("fallen"), {50, 50}).fighter("fallen").active = false;
  play.state().melee.attacks = {{.source_id = "spent"},
                                {.source_id = "recovering", .elapsed = 103.0, .duration = 100.0, .recovering = true}};
  play.state().bullets.bullets = {{.x = 1.0, .active = false}, {.x = 2.0, .active = true}};
  play.state().friendly_projectiles = {{.age = 100.0, .kind = "heiress_saber_toss", .max_age_ms = 400.0},
                                       {.age = 100.0, .kind = "heiress_saber_toss", .max_age_ms = 0.0},
                                       {.age = 100.0, .kind = "smg", .max_age_ms = 400.0}};
  const ServerFrame frame = frame_of(play);
  EXPECT_FALSE(frame.units.at(0).deployed);
  EXPECT_THAT(frame.fighters, ElementsAre(testing::Field(&ServerFrameFighter::id, kDummy)));
  EXPECT_THAT(frame.swings, ElementsAre(ServerFrameSwing{.source_id = "recovering",
                                                         .progress = 1.03,
                                                         .chain_level = "A",
                                                         .swing_direction = 1.0,
                                                         .recovering = true}));
  EXPECT_THAT(frame.bullets, ElementsAre(testing::Field(&ServerFrameBullet::x, 2.0)));
  const auto life = [](std::optional<double> value) {
    return testing::Field(&ServerFrameProjectile::life_frac, value);
  };
  EXPECT_THAT(frame.friendly_projectiles, ElementsAre(life(0.25), life({}), life({})));
  EXPECT_FALSE(frame.arena_state || frame.pvp_campaign || frame.battle_result);
}

TEST(FrameBuilder, AHitAppearsWithItsComboAndItsEventsLastOneTick) {
  Play play = Play::practice(UnitClass::Operator);
  play.place(kDummy, {240, 250}).press(kP1, game::test::MeleeA);
  play.run_until([&] { return play.hp_lost(kDummy) > 0.0; });
  const ServerFrame frame = frame_of(play);
  EXPECT_EQ(frame.events.melee_hits.at(0).source, kP1);
  EXPECT_EQ(frame.events.damage_numbers.size(), 1U);
  EXPECT_THAT(frame.combos, ElementsAre(ComboInfo{kDummy, kP1, 1, 1, 1.0}));
  EXPECT_EQ(frame_of(play.run()).events, ServerFrameEvents{});
}

TEST(FrameBuilder, EveryFrameOfABrawlOfAllClassesSurvivesTheWire) {
  Play play;
  for (const UnitClass unit_class : json::enum_values<UnitClass>()) {
    play.join(std::string(json::name_of(unit_class)), unit_class, {40.0 + 40.0 * static_cast<int>(unit_class), 250.0});
  }
  play.make_pvp();
  game::test::Masher masher(3);
  FrameRecorder recorder;
  for (int tick = 0; tick < 400; ++tick) {
    game::test::keep_fight_going(play.battle());
    recorder.tick(play.sim(), masher.inputs(play.battle()));
    const ServerFrame frame = recorder.frame(play.sim());
    const auto received = from_json<ServerMessage>(to_json(ServerMessage{server_msg::Frame{frame}}));
    ASSERT_TRUE(received) << received.error().message;
    ASSERT_EQ(received->as<server_msg::Frame>()->data, frame) << tick;
  }
}

// More units than a search is kept for, and one id deployed twice: its first entry decides its class.
TEST(FrameBuilder, ACrowdedFrameGivesEachUnitTheClassOfItsIdsFirstEntry) {
  Play play = Play::practice(UnitClass::Witch);
  const std::pair<UnitClass, std::string> classes[] = {
      {UnitClass::Star, "star"}, {UnitClass::Heiress, "heiress"}, {UnitClass::Fighter, "fighter"}};
  for (int n = 0; n < 40; ++n) play.join(fmt::format("ally-{}", n), classes[n % 3].first, {200.0 + n, 200.0});
  play.join(kP1, UnitClass::Vampire, {300, 300});
  const ServerFrame frame = frame_of(play);
  ASSERT_GE(frame.units.size(), 41U);
  for (const ServerFrameUnit& unit : frame.units) {
    const std::string wanted =
        unit.id == kP1 ? "witch" : classes[std::stoi(unit.id.substr(std::string("ally-").size())) % 3].second;
    EXPECT_EQ(unit.unit_class, wanted) << unit.id;
  }
}

TEST(FrameBuilder, AUnitFacesItsAimUnlessThatLiesOnTheUnit) {
  Play play = Play::practice(UnitClass::Witch);
  FrameRecorder recorder;
  const auto facing_after_aiming_at = [&](double x, double y) {
    recorder.tick(play.sim(), std::array{InputSnapshot{.player_id = kP1, .aim_x = x, .aim_y = y}});
    return recorder.frame(play.sim()).units.at(0).facing;
  };
  EXPECT_EQ(facing_after_aiming_at(200.0, 262.0), 0.0);
  EXPECT_EQ(facing_after_aiming_at(200.0, 263.0), sim::kPi / 2.0);
  EXPECT_EQ(facing_after_aiming_at(195.0, 250.0), sim::kPi / 2.0);
}

TEST(SpecialAnimations, ACastRunsItsTimeARefreshKeepsItsNumberAndADeathEndsIt) {
  SpecialAnimTracker tracker;
  const auto after = [&](const SimTickResult& result) {
    tracker.update(result);
    return json::write(tracker.active_specials());
  };
  const auto flash = [](const std::string& anim, double angle, bool refresh) {
    return SimTickResult{
        .special_flashes = {
            {.unit_id = "u", .anim = anim, .attack_angle = angle, .duration_ms = 48.0, .refresh = refresh}}};
  };
  EXPECT_EQ(after(flash("", 1.0, false)), "{}");
  EXPECT_EQ(after(flash("A", 1.0, true)), R"({"u":{"slot":"A","angle":1.0,"seq":1}})");
  EXPECT_EQ(after(flash("A", 2.0, true)), R"({"u":{"slot":"A","angle":2.0,"seq":1}})");
  EXPECT_EQ(after(flash("A", 2.0, false)), R"({"u":{"slot":"A","angle":2.0,"seq":2}})");
  EXPECT_EQ(after(flash("B_SLAM", 2.0, true)), R"({"u":{"slot":"B_SLAM","angle":2.0,"seq":3}})");
  EXPECT_NE(after({}), "{}");
  EXPECT_EQ(after({}), "{}");
  after(flash("A", 1.0, false));
  EXPECT_EQ(after({.deaths = {"u"}}), "{}");
}

// Rooms "west" (team A's, where it spawns), "mid" (team A's) and "east" (team B's), 400 wide each.
class CampaignFrame : public testing::Test {
 protected:
  CampaignFrame() {
    sim::DungeonDef map{.world_width = 1200.0, .world_height = 400.0};
    for (const char* id : {"west", "mid", "east"}) {
      map.rooms.push_back(
          {.id = id, .world_x = 400.0 * static_cast<double>(map.rooms.size()), .width = 400.0, .height = 400.0});
    }
    set_dungeon_mode(play_.battle(), map);
    play_.join(kP1, UnitClass::Witch, {200, 200}).join("ai-1", UnitClass::Star, {250, 200});
    play_.join(kP2, UnitClass::Agent, {1000, 200}).make_pvp();
    set_pvp_campaign_mode(
        play_.battle(),
        {.team_a_player_ids = {kP1, "ai-1"},
         .team_b_player_ids = {kP2},
         .domination = {{{"west", TeamId::A}, {"mid", TeamId::A}, {"east", TeamId::B}}, 7.9, 0.5, 100.0},
         .economy = {1000.9, 20.1},
         .spawn_centers = {{200, 200}, {1000, 200}}});
  }
  sim::PvpCampaignSimState& state() { return play_.battle().campaign(); }
  PvpCampaignFrame shown() { return frame_of(play_).pvp_campaign.value(); }

  Play play_;
};

TEST_F(CampaignFrame, ShowsWholeScoresTeamsLivesAndTheMap) {
  state().lives[kP2] = 1;
  const PvpCampaignFrame frame = shown();
  EXPECT_EQ(std::pair(frame.domination->team_a_score, frame.domination->team_b_score), std::pair(7.0, 0.0));
  EXPECT_EQ(frame.economy, (sim::EconomyState{1000.0, 20.0}));
  EXPECT_THAT(frame.team_a_player_ids, ElementsAre(kP1, "ai-1"));
  EXPECT_THAT(frame.team_b_player_ids, ElementsAre(kP2));
  EXPECT_THAT(*frame.lives, ElementsAre(PlayerLives{kP1, 3}, PlayerLives{"ai-1", 3}, PlayerLives{kP2, 1}));
  EXPECT_FALSE(frame.buy_channels || frame.ai_orders || frame.flags);
  EXPECT_THAT(frame.suggested_plays.value().size(), testing::AllOf(testing::Ge(1U), testing::Le(3U)));
  EXPECT_TRUE(unit_of(play_).reserve_mags);
  EXPECT_EQ(frame_of(play_, WithArena::Yes).arena_state->rooms->at(1), (ArenaRoom{"mid", "combat", 400, 0, 400, 400}));
}

TEST_F(CampaignFrame, HeartsListTheIntactSealsAndBleedFromRoundSix) {
  state().hearts->seals.at(0).intact = false;
  HeartsInfo hearts = shown().hearts.value();
  EXPECT_EQ(std::tuple(hearts.heart_max, hearts.seals_a, hearts.round, hearts.heartbleeding, hearts.clock_ms),
            std::tuple(600.0, 1U, 1U, false, 90000.0));
  EXPECT_THAT(hearts.sealed_rooms_a, ElementsAre("mid"));
  EXPECT_THAT(hearts.sealed_rooms_b, ElementsAre("east"));
  state().match_round = 6;
  EXPECT_TRUE(shown().hearts->heartbleeding);
}

TEST_F(CampaignFrame, RespawnsPurchasesPickupsAndOrders) {
  state().respawn_timers[kP1] = 4200.0;
  state().item_spawns = {{"mid", {1.0, 2.0, true}}, {"east", {3.0, 4.0, false}}};
  state().ai_orders["ai-1"] = {sim::order::Push{"east"}, true};
  ASSERT_TRUE(buy_pvp_item(play_.battle(), kP1, "medkit"));
  const PvpCampaignFrame frame = shown();
  EXPECT_THAT(*frame.respawns, ElementsAre(RespawnInfo{kP1, 4.2, {}, {{{"west", 0.0}, {"mid", 8.0}}}}));
  EXPECT_THAT(*frame.item_spawns, ElementsAre(ItemSpawnInfo{"mid", 1.0, 2.0}));
  EXPECT_THAT(*frame.ai_orders, ElementsAre(AiOrderInfo{"ai-1", sim::order::Push{"east"}, true}));
  EXPECT_EQ(frame.buy_channels.value().at(0).item, "medkit");
}

TEST_F(CampaignFrame, TheHuntPotIsShownWhereItIs) {
  const std::pair<sim::HuntPhase, HuntInfo> cases[] = {{sim::HuntPending{100.0}, {.pot = 5.0}},
                                                       {sim::HuntGround{1.0, 2.0}, {1.0, 2.0, {}, 5.0}},
                                                       {sim::HuntCarried{kP2, 30.0}, {{}, {}, kP2, 30.0}}};
  for (const auto& [phase, info] : cases) {
    state().hunt = {phase, 5.0};
    EXPECT_EQ(shown().hunt, info);
  }
}

TEST_F(CampaignFrame, AFuseIsShownOnlyWhileItBurns) {
  state().effects = {{{.card_type = sim::RoomCardType::SelfDestruct, .timer_ms = 3000.0, .elapsed_ms = 750.0}}};
  sim::RoomEffect& effect = state().effects->front();
  EXPECT_FALSE(shown().room_effects.at(0).seconds_left);
  effect.entry_processed = {"__started"};
  EXPECT_THAT(shown().room_effects, ElementsAre(RoomEffectInfo{"", effect.card_type, true, {}, 0.25, 2.25}));
  effect.active = false;
  EXPECT_FALSE(shown().room_effects.at(0).seconds_left);
}

}  // namespace
}  // namespace protocol
