// What the menus work out without drawing: text fitting, the skill tree's places and tooltips, the intro's timing.
#include "client/src/scenes/intro/timeline.hpp"
#include "client/src/scenes/menu_art/text_fit.hpp"
#include "client/src/scenes/skill_tree_view/view.hpp"
#include "client/tests/menus/menu_stage.hpp"

namespace client::test {
namespace {

namespace tree_view = scenes::skill_tree_view;
using game::types::UnitClass;

TEST(MenuText, ShrinksAndThenCutsAtWholeCharacters) {
  using namespace scenes::menu_art;
  EXPECT_EQ(fit_text("0123456789", 66, 12), (FittedText{"0123456789", 11}));
  EXPECT_EQ(fit_text(std::string(40, 'x'), 30, 10), (FittedText{"xxxx..", 8}));
  EXPECT_EQ(fit_text("ééééé", 36, 10), (FittedText{"éé..", 8}));
  EXPECT_EQ(fit_text("abcdef", 10, 10), (FittedText{"", 8}));
  EXPECT_EQ(coarsely_shrunk_size(std::string(40, 'x'), 10, 16), 10);
  EXPECT_EQ(coarsely_shrunk_size(std::string(40, 'x'), 10, 11), 9);
  EXPECT_EQ(coarsely_shrunk_size("0123456789", 103, 18), 16);

  EXPECT_THAT(wrap(" \t ", 10, 100), IsEmpty());
  EXPECT_THAT(wrap(" a  bcd ef unbreakable g ", 10, 30), ElementsAre("a bcd", "ef", "unbreakable", "g"));
}

TEST(SkillTreeView, BranchesRunOutFromTheirSockets) {
  const std::tuple<UnitClass, std::string_view, Vec2> places[] = {
      {UnitClass::Operator, "maid_socket_c", {580, 665}},
      {UnitClass::Operator, "maid_socket_perfect_link", {390.84, 496.28}},
      {UnitClass::Operator, "maid_grand_cancel", {640, 197}},
      {UnitClass::Fighter, "maid_dividends", {1096.52, 697.88}},
      {UnitClass::Heiress, "heiress_appraisal", {514.2, 506.56}}};
  for (const auto& [unit_class, id, expected] : places) {
    const auto nodes = tree_view::layout(unit_class);
    const auto node = std::ranges::find(nodes, id, [](const tree_view::PlacedNode& placed) { return placed.def->id; });
    ASSERT_NE(node, nodes.end()) << id;
    EXPECT_NEAR((node->at - expected).length(), 0, 1e-9) << id;
  }
}

TEST(SkillTreeView, EveryNodeOfEveryTreeCanBePointedAt) {
  constexpr Vec2 kPan{30, -20};
  for (const characters::RosterEntry& character : characters::kRoster) {
    for (const tree_view::PlacedNode& node : tree_view::layout(character.unit_class)) {
      ASSERT_TRUE(node.def) << character.key << " has a node that no branch reaches";
      EXPECT_EQ(tree_view::hit_test(character.unit_class, node.at + kPan, kPan), node.def) << node.def->id;
    }
  }
  const std::pair<Vec2, bool> edges[] = {{{598, 469}, true}, {{682, 485}, false},   // a socket's box
                                         {{653, 437}, true}, {{654, 437}, false},   // a stat node
                                         {{657, 389}, true}, {{658, 389}, false},   // a modifier
                                         {{661, 197}, true}, {{662, 197}, false}};  // a keystone
  for (const auto& [mouse, hits] : edges) {
    EXPECT_EQ(tree_view::hit_test(UnitClass::Operator, mouse, {}) != nullptr, hits) << mouse.x << "," << mouse.y;
  }
}

TEST(SkillTreeView, TheTooltipSaysWhatAClickWouldDoAndStaysOnTheScreen) {
  game::types::SkillBuild build = game::systems::skill_tree::default_build();
  build.purchased_nodes.emplace_back("maid_b_conn_1");
  build.slotted.perfect_link = "unknown";
  const auto tooltip = [&](std::size_t character, std::uint32_t points, std::string_view id) {
    std::string text;
    const auto& node = *game::systems::skill_tree::get_node(id);
    for (const auto& line : tree_view::tooltip_lines({characters::kRoster[character], build, points}, node)) {
      text += line.text + " ";
    }
    return text;
  };
  EXPECT_THAT(tooltip(0, 1, "maid_b_conn_1"), HasSubstr("SHOULDER SET OWNED  (cost 1 pt)"));
  EXPECT_THAT(tooltip(0, 2, "maid_iron_shoulder"), HasSubstr("cost 2 pt - click to buy (2 available)"));
  EXPECT_THAT(tooltip(0, 1, "maid_iron_shoulder"), HasSubstr("cost 2 pt - not enough points (1 available)"));
  EXPECT_THAT(tooltip(0, 9, "maid_b_conn_2"), HasSubstr("locked: no owned node connects here yet"));
  EXPECT_THAT(tooltip(0, 0, "maid_socket_a"),
              testing::AllOf(HasSubstr("SPECIAL A - ELBOW STRIKE"), HasSubstr("EQUIPPED: the stock move"),
                             HasSubstr("click to cycle: Elbow Strike > empty")));
  EXPECT_THAT(tooltip(0, 0, "maid_socket_perfect_link"), HasSubstr("EMPTY - slot an augment"));
  EXPECT_THAT(tooltip(1, 0, "assassin_socket_a"), HasSubstr("ASSASSIN has no alternates"));

  EXPECT_EQ(tree_view::tooltip_box({5, 5}, 200), (Rect{23, 17, 330, 200}));
  EXPECT_EQ(tree_view::tooltip_box({1000, 900}, 200), (Rect{658, 752, 330, 200}));
}

TEST(IntroTimeline, PicturesChangeEveryTwoBeatsAndTransitionsFollowEachCut) {
  using namespace scenes::intro;
  const std::pair<double, std::size_t> keyframes[] = {
      {0, 0}, {774, 0}, {775, 1}, {2322, 2}, {2322.5806451612907, 3}, {4646, 6}, {6967, 8}, {1e6, 8}};
  for (const auto& [ms, keyframe] : keyframes) EXPECT_EQ(keyframe_at(ms), keyframe) << ms;

  for (const double ms : {2322.0, 2613.0, 7259.0}) EXPECT_FALSE(transition_at(ms)) << ms;
  EXPECT_EQ(transition_at(2323).value().ended_cut, 0U);
  EXPECT_EQ(transition_at(7113).value().ended_cut, 2U);
  EXPECT_NEAR(transition_at(7113).value().progress, 0.5, 0.001);
}

}  // namespace
}  // namespace client::test
