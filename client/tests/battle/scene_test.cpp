#include "client/src/scenes/battle/layout.hpp"
#include "client/tests/battle/stage.hpp"

namespace client::test {
namespace {

using testing::ElementsAre;
using testing::Field;

class Battle : public Stage {};

TEST_F(Battle, AFreshSceneObservesAsIdle) {
  EXPECT_EQ(
      game::json::write(scene.observable()),
      R"({"banner":null,"battleStartsSeen":0,"campaign":false,"comboHits":0,"fxCount":0,"inputSeq":0,)"
      R"("matchOver":false,"pauseMenu":false,"respawnChoice":null,"roundEndsSeen":0,"shopHoldDigit":null,)"
      R"("shopOpen":false,"skillTreeOpen":false,"superCutin":null,"team":null,"teamWins":null,"treeHoldNode":null})");
}

TEST_F(Battle, InputsGoOutOnceATickAndNoPressIsLostBetweenThem) {
  InputFrame attack;
  attack.melee = MeleeButton::C;
  redraw(attack, 8);
  for (int frames = 0; frames < 3; ++frames) redraw({}, 8);
  redraw({}, 100);
  redraw({}, 8);
  const auto inputs = sent<client_msg::Input>();
  ASSERT_EQ(inputs.size(), 3U) << "a long frame leaves no backlog";
  EXPECT_EQ(inputs[0].input.attack_button, 1);
  EXPECT_EQ(inputs[1].input.attack_button, std::nullopt);
  EXPECT_EQ(inputs[2].seq, 3U);

  frame.battle_ended = true;
  step(attack);
  EXPECT_TRUE(sent<client_msg::Input>().empty());
}

TEST_F(Battle, EscapeClosesOneThingAtATimeAndThePauseSilencesInput) {
  begin_campaign();
  scene.tree.open = scene.shop.open = true;
  step(pressing(&InputFrame::escape));
  EXPECT_TRUE(scene.shop.open && !scene.tree.open);
  step(pressing(&InputFrame::escape));
  EXPECT_FALSE(scene.shop.open || scene.pause_menu);
  step(pressing(&InputFrame::escape));
  EXPECT_THAT(sent<client_msg::SetPaused>(), ElementsAre(client_msg::SetPaused{true}));
  step();
  EXPECT_TRUE(sent<client_msg::Input>().empty());

  step(clicking(kSkillTreeButton.centre()));
  EXPECT_TRUE(scene.tree.open);
  EXPECT_THAT(sent<client_msg::SetPaused>(), ElementsAre(client_msg::SetPaused{false}));
}

TEST_F(Battle, ResultsAreToldFromThePlayersSide) {
  const game::utils::OrderedMap<std::uint32_t> wins{{"bob-4242-17", 2}, {"ai-", 0}, {"ääbcdefü", 1}};
  const protocol::TeamWins teams{2, 1};
  const std::vector<std::pair<protocol::ServerMessage, std::string>> cases{
      {server_msg::BattleEnd{{.won = false, .winner_id = "me"}}, "VICTORY"},
      {server_msg::BattleEnd{{.won = false, .winner_id = "B"}}, "VICTORY"},
      {server_msg::BattleEnd{{.won = true, .winner_id = "A"}}, "DEFEAT"},
      {server_msg::BattleEnd{{.won = true}}, "VICTORY"},
      {server_msg::BattleEnd{}, "DEFEAT"},
      {server_msg::RoundEnd{.round_winner_id = "me", .match_wins = wins, .current_round = 3},
       "ROUND WON  (17:2  ai-:0  bcdefü:1)  - round 3 soon"},
      {server_msg::RoundEnd{.team_wins = teams, .current_round = 3}, "ROUND OVER  (A 2 - 1 B) - round 3 soon"},
      {server_msg::RoundEnd{.round_winner_id = "A", .team_wins = teams, .current_round = 3},
       "TEAM A TAKES THE ROUND  (A 2 - 1 B) - round 3 soon"},
      {server_msg::RoundEnd{.team_wins = teams, .match_winner = "B"}, "MATCH WON - TEAM B  (A 2 - 1 B)"},
      {server_msg::RoundEnd{.match_winner = "bob"}, "MATCH LOST  ()"},
      {server_msg::DisconnectVictory{}, "OPPONENT DISCONNECTED - YOU WIN"},
  };
  begin_campaign();
  for (const auto& [message, banner] : cases) {
    hear(message);
    EXPECT_EQ(scene.notices.banner, banner);
  }
}

TEST_F(Battle, TheNextClassicRoundIsAskedForOnceWithThePeersPick) {
  shared.room.peers = {"bob"};
  shared.room.picks.insert("bob", 4);
  hear(server_msg::RoundEnd{.round_winner_id = "bob"});
  EXPECT_THAT(shared.audio.queue, ElementsAre(Field(&audio::SoundRequest::kind, audio::SfxKind::BattleLose)));
  step({}, 3499);
  EXPECT_TRUE(sent<client_msg::StartBattle>().empty());
  step();
  step();
  const auto starts = sent<client_msg::StartBattle>();
  ASSERT_EQ(starts.size(), 1U);
  EXPECT_EQ(starts[0].config.player_party.at(0).unit_class, game::types::UnitClass::Witch);

  hear(server_msg::BattleStart{});
  EXPECT_EQ(scene.notices.banner, std::nullopt);
  EXPECT_EQ(scene.outgoing.input_seq, 1U);
}

TEST_F(Battle, ACampaignRunMovesOnToItsUpgradesByItself) {
  shared.campaign_run = CampaignRun{.rounds = 2};
  shared.audio.set_music(audio::MusicTrack::Battle);
  begin_campaign();
  hear(server_msg::RoundEnd{.team_wins = protocol::TeamWins{0, 1}, .match_winner = "B"});
  EXPECT_EQ(scene.notices.banner, "ROUND WON - ROUND 1/2  (won 1 - lost 0)");
  EXPECT_THAT(shared.audio.announcer, ElementsAre("announcer_you_win"));
  EXPECT_EQ(shared.audio.music, std::nullopt);
  step({}, 2999);
  EXPECT_FALSE(next);
  step();
  ASSERT_TRUE(next);
  EXPECT_EQ(shared.campaign_run->phase_header(shared.now + 1), "ROUND 2/2  -  UPGRADE  -  90s");
  EXPECT_EQ(sent<client_msg::GetSkillState>().size(), 1U);
}

TEST_F(Battle, AFinishedRunWaitsForTheExitButton) {
  shared.campaign_run = CampaignRun{.rounds = 9};
  frame.match_over = true;
  begin_campaign();
  hear(server_msg::RoundEnd{.team_wins = protocol::TeamWins{1, 0}, .match_winner = "A"});
  step({}, 9999);
  EXPECT_FALSE(next);
  step(clicking(kMatchEndButton.centre()));
  EXPECT_TRUE(next);
  EXPECT_FALSE(shared.game || shared.campaign_run);
}

TEST_F(Battle, HitsAreCountedOnceATickAndTakingOneEndsTheCombo) {
  const protocol::DamageNumberEvent dealt{.victim_id = "bob", .source_id = "me"};
  frame.events.damage_numbers = {dealt, dealt};
  step();
  redraw();
  EXPECT_EQ(scene.combat.combo_hits, 2U);
  EXPECT_EQ(scene.fx.effects.size(), 2U);

  frame.events.damage_numbers = {dealt, {.victim_id = "me"}};
  step();
  EXPECT_EQ(scene.combat.combo_hits, 1U);
  EXPECT_TRUE(scene.combat.combo_taken);
  frame.events.damage_numbers = {{.victim_id = "me"}};
  step({}, 2001);
  EXPECT_EQ(scene.combat.combo_hits, 1U);
}

TEST_F(Battle, EachNewSwingAddsItsLetter) {
  for (const auto& [level, progress] : {std::pair{"A", 0.2}, {"A", 0.6}, {"A", 0.1}, {"C", 0.3}}) {
    frame.swings = {{.source_id = "me", .progress = progress, .chain_level = level}};
    step();
  }
  const auto letter = [](const char* text) { return Field(&ComboLetter::letter, text); };
  EXPECT_THAT(scene.combat.combo_letters, ElementsAre(letter("A"), letter("A"), letter("C")));
  step({}, 2499);
  EXPECT_THAT(scene.combat.combo_letters, ElementsAre(letter("C")));
}

TEST_F(Battle, ASuperWithoutArtIsAnnouncedInWords) {
  frame.super_freeze_frames = 30;
  frame.events.super_activations = {{.unit_id = "me", .unit_class = "operator"}};
  step();
  EXPECT_EQ(scene.notices.center_banner.value().text, "MAID - SHADOWS");
  EXPECT_EQ(scene.notices.super_cutin.value().portrait_key, "portrait_maid_cutin");
  frame.super_freeze_frames = 0;
  step({}, 1800);
  EXPECT_FALSE(scene.notices.center_banner || scene.notices.super_cutin);
}

TEST_F(Battle, ACampaignAnnouncesDeathsNewRoomsAndBrokenSeals) {
  frame.fighters = {{.id = "f1", .name = "Fang"}};
  begin_campaign();
  frame.pvp_campaign->hearts = protocol::HeartsInfo{.seals_a = 2, .seals_b = 2};
  step();
  EXPECT_FALSE(scene.notices.subtitle || scene.notices.alert_banner);

  frame.fighters.clear();
  frame.events.deaths = {"bob-4242-17", "f1", "f2"};
  frame.pvp_campaign->visible_rooms = {"r1_2"};
  frame.pvp_campaign->room_effects = {{.room_id = "r1_2", .type = game::types::RoomCardType::Heal}};
  frame.pvp_campaign->hearts->seals_b = 1;
  step();
  const auto line = [](const char* text) { return Field(&KillFeedLine::text, text); };
  EXPECT_THAT(scene.notices.kill_feed, ElementsAre(line("17 down"), line("Fang down"), line("Guard down")));
  EXPECT_EQ(scene.notices.subtitle.value().text, "INFIRMARY - Mid-Right");
  EXPECT_THAT(scene.notices.alert_banner.value().text, testing::StartsWith("YOUR SEAL IS BROKEN"));
}

TEST_F(Battle, TheOwnGunPointsAtTheMouse) {
  InputFrame aiming;
  aiming.stance_held = true;
  aiming.mouse = Camera{}.world_to_screen(100, 400);
  step(aiming);
  EXPECT_NEAR(scene.guns.aim_angles["me"].angle, kPi / 2, 1e-9);
}

}  // namespace
}  // namespace client::test
