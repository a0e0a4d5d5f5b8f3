#include <algorithm>

#include "client/src/scenes/battle/tree_layout.hpp"
#include "client/tests/battle/stage.hpp"

namespace client::test {
namespace {

namespace order = game::types::order;

InputFrame digit(std::uint8_t number) {
  InputFrame input;
  input.digit_pressed = input.digit_held = number;
  return input;
}

class CampaignControls : public Stage {
 protected:
  void SetUp() override {
    Stage::SetUp();
    begin_campaign();
  }
  protocol::PvpCampaignFrame& campaign() { return *frame.pvp_campaign; }
};

TEST_F(CampaignControls, AHeldDigitBuysAndLettingGoCancels) {
  step(pressing(&InputFrame::shop));
  step(digit(2));
  EXPECT_EQ(last_input().buy_item, std::nullopt) << "1100 of 600";
  step(digit(3));
  EXPECT_EQ(last_input().buy_item, "medkit");

  step(digit(6));
  const auto switched = last_input();
  EXPECT_EQ(switched.buy_item, "mags");
  EXPECT_FALSE(switched.buy_cancel) << "or the new purchase would end at once";
  EXPECT_EQ(scene.shop.press_at[5], shared.now);
  step();
  EXPECT_TRUE(last_input().buy_cancel);

  campaign().domination->rooms[0].owner = TeamId::A;
  step(digit(6));
  EXPECT_EQ(last_input().buy_item, std::nullopt);
  campaign().respawns = {{.player_id = "me"}};
  step(digit(6));
  EXPECT_EQ(last_input().buy_item, "mags") << "the dead may buy anywhere";
}

TEST_F(CampaignControls, ANodeShowsAsBoughtOnlyWhenItsChannelRanOutAndWasPaid) {
  const auto& nodes = tree_layout_for(game::types::UnitClass::Operator).nodes;
  const TreeLayoutNode& node =
      *std::ranges::find_if(nodes, [](const auto& each) { return each.def->effect.is_stat(); });
  const std::string item = "skill:" + std::string(node.def->id);
  InputFrame press = clicking(node.box.centre());
  press.melee = MeleeButton::A;
  InputFrame hold = clicking(node.box.centre());
  hold.left_pressed = false;

  const auto ends_up_owned = [&](double last_remaining_ms, double paid) {
    step(press);
    const auto input = last_input();
    EXPECT_EQ(input.buy_item, item);
    EXPECT_EQ(input.attack_button, std::nullopt);
    campaign().buy_channels = {{.player_id = "me", .item = item, .progress = 0.9, .remaining_ms = last_remaining_ms}};
    step(hold);
    campaign().buy_channels.reset();
    campaign().economy->team_b_materials -= paid;
    step(hold);
    return tree_node_owned(scene, shared, *node.def);
  };
  campaign().economy->team_b_materials = 5000;
  step(pressing(&InputFrame::skill_tree));
  EXPECT_FALSE(ends_up_owned(300, 275)) << "cancelled while a teammate bought something";
  EXPECT_FALSE(ends_up_owned(14, 0)) << "cancelled in its last tick";
  EXPECT_TRUE(ends_up_owned(14, 275));
  step(press);
  EXPECT_EQ(last_input().buy_item, std::nullopt);
}

TEST_F(CampaignControls, ARespawnChoiceIsSentOnceAndShownUntilTheServerHasIt) {
  campaign().respawns = {{.player_id = "me", .options = std::vector<protocol::RespawnOption>{{"r0_1"}}}};
  step(clicking({400, 400}));
  EXPECT_EQ(scene.respawn.choice, std::nullopt);
  step(clicking({540, 400}));
  EXPECT_EQ(last_input().respawn_room, "r0_1");
  step();
  EXPECT_EQ(last_input().respawn_room, std::nullopt);
  EXPECT_EQ(scene.respawn.choice, "r0_1");
  campaign().respawns->front().room_id = "r0_1";
  step();
  EXPECT_EQ(scene.respawn.choice, std::nullopt);
}

TEST_F(CampaignControls, DigitsOrderTheComputerTeammate) {
  campaign().suggested_plays = {{.order = order::Push{"r1_1"}}};
  const auto order_after = [&](std::uint8_t number) {
    step(digit(number));
    return last_input().order_cmd;
  };
  using Command = game::types::AiOrderCommand;
  EXPECT_EQ(order_after(1), (Command{"ai-pal", order::Push{"r1_1"}}));
  EXPECT_EQ(order_after(2), std::nullopt);
  EXPECT_EQ(order_after(5), (Command{"ai-pal", order::Attack{"bob-4242-17"}}));
  EXPECT_EQ(order_after(6), (Command{"ai-pal", order::Retreat{}}));
}

}  // namespace
}  // namespace client::test
