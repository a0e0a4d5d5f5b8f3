#include "client/src/scenes/battle/hud/hud.hpp"

#include <fmt/format.h>

#include "client/src/scenes/battle/layout.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/tests/support/showcase.hpp"
#include "client/tests/support/window.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;
using namespace test;

const std::string kMe(kOwnId);

TEST(PortraitFades, FollowATransformationInAndOutAndShowTheClearestStranger) {
  ServerFrame frame;
  for (const char* id : {"me", "zed", "amy"}) {
    frame.units.push_back(standing_unit(id, "dictator", {0, 0}));
    frame.units.back().vampire_form = "whip";
  }
  PortraitFades fades;
  fades.update(frame, 1000);
  fades.update(frame, 1130);
  EXPECT_EQ(fades.own("me")->alpha, 0.5);
  EXPECT_EQ(fades.own("me")->key, "portrait_dictator_whip");
  EXPECT_EQ(fades.other("me")->unit_id, "amy");

  frame.units.pop_back();
  fades.update(frame, 1195);
  EXPECT_EQ(fades.other("me")->unit_id, "zed");
  EXPECT_EQ(fades.own("amy")->alpha, 0.25);
  fades.update(frame, 1260);
  EXPECT_EQ(fades.own("amy"), nullptr);
}

class WindowHud : public WindowTest {
 protected:
  ServerFrameUnit& play_as(std::string_view unit_class) {
    stage.frame.units = {standing_unit(kOwnId, unit_class, kStageCentre)};
    return stage.frame.units.front();
  }
  hud::View view() const { return {stage.scene, stage.shared, stage.frame, &stage.arena}; }
  Screenshot shot(void (*draw)(const hud::View&)) const {
    return Screenshot::of([&] { draw(view()); });
  }

  Showcase stage{Render3d::Off};
};

TEST_F(WindowHud, GaugesFillByTheirShareAndStackUpByClass) {
  ServerFrameUnit& witch = play_as("witch");
  witch.hp = witch.max_hp / 2;
  witch.overheat = 80;
  witch.super_meter = 100;
  const Screenshot gauges = shot(hud::draw_hud);
  EXPECT_EQ(gauges.at({166, 816}), kGood);
  EXPECT_EQ(gauges.at({170, 816}), rgb(30, 30, 42));
  EXPECT_EQ(gauges.at({150, 860}), rgb(255, 187, 238)) << "overheat, past the red line";
  EXPECT_EQ(gauges.at({270, 880}), kAccent) << "the super meter, a row further down";

  ServerFrameUnit& assassin = play_as("assassin");
  const auto chip_bar = [&](double chips) {
    assassin.assassin = {.chips = chips};
    const Screenshot bar = shot(hud::draw_hud);
    return std::pair(bar.at({160, 838}), bar.at({180, 838}));
  };
  EXPECT_EQ(chip_bar(5'000), std::pair(kChipGold, rgb(30, 30, 42)));
  EXPECT_EQ(chip_bar(25'000), std::pair(rgb(214, 181, 75), rgb(173, 146, 61)));
}

TEST_F(WindowHud, TheVerdictGoesByTeamInACampaignAndByPlayerElsewhere) {
  struct Case {
    bool campaign;
    std::optional<std::string> winner;
    Color word;
  };
  play_as("witch");
  stage.scene.team = TeamId::B;
  stage.frame.battle_ended = true;
  for (const Case& c : {Case{true, "B", kGood}, Case{true, "A", kTeamBColor}, Case{false, "B", kTeamBColor},
                        Case{false, kMe, kGood}, Case{false, std::nullopt, kTextBright}}) {
    stage.scene.campaign = c.campaign;
    stage.frame.battle_result = {.winner_id = c.winner};
    EXPECT_GT(shot(hud::draw_banners).count(c.word, {320, 420, 640, 50}), 500) << c.winner.value_or("nobody");
  }
}

// Every panel at once, with something to say.
void stage_busy_campaign(Showcase& stage) {
  stage_campaign(stage);
  protocol::PvpCampaignFrame& campaign = *stage.frame.pvp_campaign;
  ServerFrameUnit own = standing_unit(kOwnId, "assassin", kStageCentre);
  own.ammo = 0;
  own.magazine_size = 5;
  own.reserve_mags = 2;
  own.reload_remaining_ms = 700;
  own.strip_stage = 2;
  own.assassin = {.hand = {{{14, 0}, {10, 1}, {12, 2}, {7, 3}, {2, 0}}},
                  .card_drawn = {true, true, true, true, false},
                  .firing_mode = "pair",
                  .firing_mode_label = "PAIR",
                  .taunt_progress = 0.5,
                  .chips = 25'000,
                  .stake_amount = 1000,
                  .stake_rounds_total = 3,
                  .stake_rounds_left = 2};
  stage.frame.units = {own, standing_unit("ai-ally", "witch", {380, 250})};
  stage.frame.combos = {{"foe", kMe, 8, 11, 0.5}};
  campaign.team_a_player_ids = {kMe, "ai-ally"};
  campaign.team_b_player_ids = {"foe"};
  campaign.economy = {.team_a_materials = 600};
  campaign.domination->team_a_score = 40;
  campaign.domination->score_to_win = 100;
  campaign.hearts = {70, 100, 100, 2, 1, 3, false, 65'000, {"r0_1"}, {"r2_2"}};
  campaign.lives = {{{kMe, 2}, {"ai-ally", 3}, {"foe", 1}}};
  campaign.buy_channels = {{{kMe, "medkit", 0.5, 600}}};
  campaign.ai_orders = {{{"ai-ally", game::types::order::Push{"lane_n"}, true}}};
  campaign.suggested_plays = {{{game::types::order::Defend{"a_gate"}, "they are coming"}}};
  campaign.respawns.reset();

  BattleScene& scene = stage.scene;
  scene.campaign = true;
  scene.team = TeamId::A;
  scene.shop.open = true;
  scene.match.team_wins = {2, 1};
  scene.combat.reload_max_ms = 1400;
  scene.combat.foe_tech_since = stage.shared.now;
  scene.combat.combo_letters = {{"A", 0}, {"B", 0}, {"C", stage.shared.now}};
  scene.notices.kill_feed = {{"me > foe", stage.shared.now + 3000, TeamId::A}};
  stage.shared.campaign_run = {.rounds = 5};
}

TEST_F(WindowHud, ACampaignShowsItsScoresMapShopAndRespawnZonesInEveryView) {
  for (const Render3d mode : game::json::enum_values<Render3d>()) {
    Showcase busy(mode);
    stage_busy_campaign(busy);
    const Screenshot fighting = Screenshot::of([&] { busy.draw_screen(); });
    fighting.keep(fmt::format("hud_campaign_{}", game::json::name_of(mode)));
    EXPECT_GT(fighting.count(kOwnColor, Rect::around({1170, 121}, {10, 10})), 5) << "the player on the minimap";
    EXPECT_EQ(fighting.at({1100, 386}), kGood) << "the medkit, half bought";
    EXPECT_EQ(fighting.at({1120, 386}), rgb(34, 34, 34));
    EXPECT_EQ(fighting.at({367, 57}), kTeamAColor) << "the second life";
    EXPECT_NE(fighting.at({376, 57}), kTeamAColor);

    busy.frame.units.front().hp = 0;
    busy.frame.pvp_campaign->respawns = {{{kMe, 2.1, "r0_0", {{{"r0_0", 0}, {"r1_1", 550}, {"r2_2", 1100}}}}}};
    const Screenshot down = Screenshot::of([&] { busy.draw_screen(); });
    down.keep(fmt::format("hud_respawn_{}", game::json::name_of(mode)));
    EXPECT_EQ(down.at({400, 354}), kWhite) << "the chosen zone";
    EXPECT_GT(down.count(rgb(204, 136, 102), {758, 574, 200, 92}), 50) << "the zone that costs too much";
    EXPECT_EQ(down.count(rgb(204, 136, 102), {540, 464, 200, 92}), 0);
  }
}

TEST_F(WindowHud, TheTreeSellsNodesInACampaign) {
  stage_busy_campaign(stage);
  stage.scene.tree.mouse = {400, 380};
  const Screenshot tree = shot(hud::draw_skill_tree_overlay);
  tree.keep("hud_tree");
  EXPECT_EQ(tree.at({42, 472}), rgb(54, 28, 36)) << "the root";
  EXPECT_EQ(tree.at({192, 324}), rgb(18, 51, 36)) << "a socket, owned from the start";
  EXPECT_EQ(tree.at({400, 361}), kTextBright) << "the hovered node";
}

TEST_F(WindowHud, ASupersCutInTakesThePlaceOfItsBannerOnlyWithArt) {
  play_as("witch");
  stage.frame.super_freeze_frames = 36;
  stage.scene.notices.center_banner = {"SUPER", 1e9};
  stage.scene.notices.super_cutin = {"witch", "portrait_witch_cutin", std::nullopt, true};
  constexpr Rect kBanner{0, 330, 1280, 54};
  EXPECT_GT(shot(hud::draw_banners).count(kAccent, kBanner), 100);

  load_generated_art();
  const Screenshot cutin = shot(hud::draw_banners);
  cutin.keep("hud_cutin");
  EXPECT_EQ(cutin.count(kAccent, kBanner), 0);
  EXPECT_GT(cutin.count(kAccent, {0, 690, 1280, 40}), 100) << "the super's title";
}

}  // namespace
}  // namespace client::scenes::battle
