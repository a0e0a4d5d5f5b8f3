#include "game/src/systems/weapon_tables.hpp"
#include "game/tests/campaign/round.hpp"

namespace game::test {
namespace {

// Gives the number of ticks for which the channel ran; 1 when it was refused.
int buy(Round& round, const std::string& id, const std::string& item) {
  round.next_input(id).buy_item = item;
  round.run();
  return 1 + round.run_until([&] { return !round.campaign().buy_channels.contains(id); });
}

TEST(Shop, AStimIsPaidForWhenItsChannelCompletesAndFlashesATickLater) {
  Round round;
  round.body(kA1).hp = 50;
  round.next_input(kA1).buy_item = "stim";
  round.run(25);
  const PvpBuyProgress channel = get_pvp_buy_channels(round.battle()).at(0);
  EXPECT_EQ(std::tuple(channel.unit_id, channel.item, channel.progress, channel.remaining_ms),
            std::tuple(kA1, "stim", 400.0 / 750.0, 350.0));
  EXPECT_EQ(round.materials(), 2000);

  EXPECT_EQ(buy(round, kA1, "stim"), 47 - 25) << "asking again does not start it over";
  EXPECT_EQ(std::tuple(round.materials(), round.hp(kA1), round.timers(kA1).invuln_timer),
            std::tuple(1725.0, 65.0, 1500.0));
  EXPECT_TRUE(round.events().parry_flashes.empty());
  EXPECT_EQ(round.run().events().parry_flashes.size(), 1U);
}

TEST(Shop, AMedkitHealsFortyOverTwoSecondsAndACellFillsEther) {
  Round round;
  round.body(kA1).hp = 50;
  EXPECT_EQ(buy(round, kA1, "medkit"), 79);
  EXPECT_NEAR(round.hp(kA1), 50.32, 1e-9);
  EXPECT_EQ(round.run_until([&] { return round.campaign().medkit_hots.empty(); }), 124);
  EXPECT_NEAR(round.hp(kA1), 90, 1e-9);

  round.body(kA1).ether = 0;
  buy(round, kA1, "ammo");
  EXPECT_EQ(std::pair(round.body(kA1).ether, round.materials()), std::pair(180.0, 2000.0 - 550 - 275));
}

TEST(Shop, AMedkitDoesNotOutliveItsPatient) {
  Round round;
  buy(round, kA1, "medkit");
  EXPECT_TRUE(round.campaign().medkit_hots.contains(kA1));
  EXPECT_TRUE(round.fall(kA1).campaign().medkit_hots.empty());
}

TEST(Shop, ACrateIsChargedOnlyWhenMagazinesAreMissing) {
  Round round;
  buy(round, kA1, "mags");
  round.state().unit_reserve_mags[kA1] = default_reserve_mags(RangedWeaponType::Smg);
  buy(round, kA1, "mags");
  EXPECT_EQ(round.materials(), 2000);
  round.state().unit_reserve_mags[kA1] -= 1;
  buy(round, kA1, "mags");
  EXPECT_EQ(round.materials(), 1725);
  EXPECT_FALSE(round.state().unit_reserve_mags.contains(kA1));
}

TEST(Shop, AGarrisonHoldsARoomUntilABreachClearsIt) {
  Round round;
  round.materials() = 3000;
  buy(round, kA1, "breach");
  EXPECT_EQ(round.materials(), 3000) << "there was nobody to clear";
  EXPECT_EQ(buy(round, kA1, "garrison"), 125);
  EXPECT_EQ(round.fighter("garr_base_a_2_204").def.name, "Sentry");
  buy(round, kA2, "garrison");
  EXPECT_EQ(std::tuple(round.living_guards(), round.room("base_a").garrisoned, round.materials()),
            std::tuple(3U, true, 1900.0));

  buy(round, kA1, "breach");
  EXPECT_EQ(std::tuple(round.living_guards(), round.room("base_a").garrisoned, round.materials()),
            std::tuple(0U, false, 1350.0));
  EXPECT_EQ(round.run().events().explosions,
            (std::vector<ExplosionEvent>{{room_center("base_a").x, room_center("base_a").y, 150}}));
}

TEST(Shop, ASkillNodeCostsByItsPointsAndFollowsTheTree) {
  Round round;
  EXPECT_EQ(buy(round, kA1, "skill:maid_slipstream"), 1) << "its parent is not owned yet";
  EXPECT_EQ(buy(round, kA1, "skill:maid_a_conn_1"), 47);
  EXPECT_EQ(buy(round, kA1, "skill:maid_a_conn_1"), 1);
  EXPECT_EQ(buy(round, kA1, "skill:maid_slipstream"), 79);
  EXPECT_TRUE(unit_has_build_modifier(round.battle(), kA1, Modifier::Slipstream));
  EXPECT_EQ(round.materials(), 2000 - 275 - 550);
  EXPECT_EQ(offer_channel_ms(SkillOffer{"maid_grand_cancel"}), 2000);
}

TEST(Shop, SellsOnlyKnownThingsOnOwnGroundToTeamsThatCanPay) {
  Round round;
  for (const char* text : {"Breach", "Breach Charge", "1", "", "skill:", "skill:nothing"})
    EXPECT_FALSE(buy_pvp_item(round.battle(), kA1, text)) << text;
  EXPECT_FALSE(buy_pvp_item(round.battle(), "stranger", "stim"));
  round.materials() = 274;
  EXPECT_FALSE(buy_pvp_item(round.battle(), kA1, "stim"));
  round.materials() = 275;
  EXPECT_TRUE(buy_pvp_item(round.battle(), kA1, "stim"));
  for (const char* room_id : {"plaza", "hall_b", "lane_n"})
    EXPECT_FALSE(buy_pvp_item(round.enter(kA2, room_id).battle(), kA2, "stim")) << room_id;

  EXPECT_EQ(buy(round.fall(kA2), kA2, "medkit"), 1);
  EXPECT_EQ(buy(round, kA2, "ammo"), 47) << "the fallen may buy from anywhere";
  EXPECT_EQ(round.materials(), 0) << "the earlier channel used the materials up";
}

TEST(Shop, AChannelSurvivesOnlyIdleness) {
  struct Case {
    const char* what;
    void (*disturb)(Round&);
    bool survives;
  };
  for (const Case& each : {
           Case{"cancelling", [](Round& round) { round.next_input(kA1).buy_cancel = true; }, false},
           Case{"moving", [](Round& round) { round.move(kA1, 0, -1); }, false},
           Case{"swinging", [](Round& round) { round.press(kA1, MeleeA); }, false},
           Case{"a scratch", [](Round& round) { round.body(kA1).bonus_hp -= 0.01; }, false},
           Case{"spent ether", [](Round& round) { round.body(kA1).ether -= 5; }, false},
           Case{"aiming and taunting", [](Round& round) { round.aim(kA1, {}).press(kA1, Taunt); }, true},
           Case{"the heart's bleed alone", [](Round&) {}, true},
           Case{"dying", [](Round& round) { round.body(kA1).hp = 0; }, true},
       }) {
    Round round([](PvpCampaignConfig& config) { config.carried_hearts = whole_hearts_in_round(config, 6); });
    round.next_input(kA1).buy_item = "ammo";
    round.run(20);
    each.disturb(round);
    round.run(30);
    EXPECT_EQ(round.materials(), each.survives ? 1725 : 2000) << each.what;
  }
}

TEST(Shop, AnotherOfferStartsTheChannelOver) {
  Round round;
  round.next_input(kA1).buy_item = "garrison";
  round.run(100);
  EXPECT_EQ(buy(round, kA1, "stim"), 47);
  EXPECT_EQ(round.materials(), 1725);
}

TEST(Shop, AReceivedChannelForAnUnknownNodeOrUnitEndsQuietly) {
  Round round;
  round.campaign().buy_channels = {{kA1, {.item = SkillOffer{"nothing"}}},
                                   {"ghost", {.item = ShopOffer{ShopItemId::Stim}}}};
  EXPECT_EQ(get_pvp_buy_channels(round.battle()).at(0).progress, 1);
  round.run(2);
  EXPECT_TRUE(round.campaign().buy_channels.empty());
  EXPECT_TRUE(round.events().parry_flashes.empty());
}

}  // namespace
}  // namespace game::test
