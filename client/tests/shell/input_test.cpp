#include <gmock/gmock.h>
#include <raylib.h>

#include "client/src/input/devices.hpp"
#include "client/src/input/script.hpp"

namespace client::test {
namespace {

using bindings::key;
using bindings::mouse;
using testing::HasSubstr;

TEST(LiveInput, BoundKeysBecomeTheSnapshotThatTheServerExpects) {
  LiveInput live;
  const InputFrame input =
      live.sample({.down = {key(KEY_UP), key(KEY_D), key(KEY_RIGHT_SHIFT), mouse(1), key(KEY_SPACE)},
                   .pressed = {mouse(1), key(KEY_SPACE)},
                   .mouse = {800, 480}},
                  Bindings());
  const game::types::InputSnapshot expected{.frame_number = 7,
                                            .player_id = "me",
                                            .move_x = 1,
                                            .move_y = -1,
                                            .aim_x = 400,
                                            .aim_y = 250,
                                            .attack_button = 2,
                                            .shift_held = true,
                                            .space_pressed = true,
                                            .space_held = true,
                                            .charge_held = true};
  EXPECT_EQ(to_snapshot(input, 7, "me", Camera{}), expected);
  EXPECT_TRUE(live.sample({}, Bindings()).special_released);
  EXPECT_TRUE(live.sample({}, Bindings()).is_idle());
}

TEST(LiveInput, AFixedKeyBoundToAnActionAlsoKeepsItsFixedUse) {
  using bindings::Action;
  Bindings bindings;
  bindings.bind(Action::Super, key(KEY_ESCAPE));
  bindings.bind(Action::Shop, key(KEY_C));
  bindings.bind(Action::ZoomIn, key(KEY_F8));
  const InputFrame input = LiveInput().sample({.pressed = {key(KEY_ESCAPE), key(KEY_C), key(KEY_F8)}}, bindings);
  EXPECT_TRUE(input.escape && input.super_pressed);
  EXPECT_TRUE(input.cycle_view && input.shop);
  EXPECT_TRUE(input.free_camera && input.zoom_in);
}

TEST(LiveInput, TheTauntFiresOnceAndSurvivesAFrameWithoutASend) {
  const DeviceState chord{.down = {key(KEY_J), key(KEY_K), mouse(2), key(KEY_SPACE)}};
  LiveInput live;
  EXPECT_FALSE(live.sample({.down = {key(KEY_J), key(KEY_K), key(KEY_SPACE)}}, Bindings()).taunt);
  PlayInput pending = live.sample(chord, Bindings());
  const InputFrame still_down = live.sample(chord, Bindings());
  EXPECT_FALSE(still_down.taunt);
  pending.merge(still_down);
  EXPECT_TRUE(pending.taunt);
}

TEST(Script, StepsFireOnceInTimeOrderAndHeldControlsLast) {
  ScriptInput script = ScriptInput::parse(R"({"actions":[
      {"at_ms":50,"type":"input","move_y":1},
      {"at_ms":20,"type":"practice_start"},
      {"at_ms":20,"type":"quit"},
      {"at_ms":10,"type":"input","move_x":-1,"aim_x":5,"aim_y":6,"space":true,"attack":"C"}]})")
                           .value();
  EXPECT_TRUE(script.advance_to(9).input.is_idle());

  const PlayInput held{.move = {-1, 0}, .world_aim = Vec2{5, 6}, .special_held = true};
  PlayInput pressed = held;
  pressed.melee = MeleeButton::C;
  pressed.special_pressed = true;
  EXPECT_EQ(script.advance_to(10).input, pressed);

  const ScriptFrame second = script.advance_to(32);
  EXPECT_EQ(second.input, held);
  ASSERT_EQ(second.actions.size(), 2U);
  EXPECT_TRUE(second.actions[0].is<action::PracticeStart>());

  const ScriptFrame third = script.advance_to(1000);
  EXPECT_EQ(third.input, (PlayInput{.move = {0, 1}, .world_aim = Vec2{5, 6}, .special_released = true}));
  EXPECT_TRUE(third.actions.empty());

  const auto snapshot = to_snapshot(third.input, 0, "me", Camera{.persp = Persp{.yaw = 1.0, .pitch = 0.5}});
  EXPECT_EQ(Vec2(snapshot.move_x, snapshot.move_y), Vec2(0, 1)) << "whatever the camera";
  EXPECT_EQ(Vec2(snapshot.aim_x, snapshot.aim_y), Vec2(5, 6));
}

TEST(Script, MenuActionsKeepTheirMembers) {
  const auto actions = ScriptInput::parse(R"({"actions":[
      {"at_ms":0,"type":"campaign_run","difficulty":"hard","is_2v2":true,"rounds":3},
      {"at_ms":0,"type":"skill_slot","socket":"special_b","augment_id":"x"}]})")
                           .value()
                           .advance_to(0)
                           .actions;
  const auto* run = actions.at(0).as<action::CampaignRunStart>();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->options.difficulty, Difficulty::Hard);
  EXPECT_EQ(run->options.is_2v2, true);
  EXPECT_EQ(run->rounds, 3U);
  EXPECT_EQ(protocol::to_json(actions.at(1).skill_message().value()),
            R"({"type":"slot_augment","socket":"special_b","augmentId":"x"})");
}

TEST(Script, ABadActionFailsTheLoadAndIsNamed) {
  for (const std::string bad :
       {R"({"at_ms":1,"type":"dance"})", R"({"type":"quit"})", R"({"at_ms":"soon","type":"quit"})",
        R"({"at_ms":1,"attack":"D","type":"input"})", R"({"at_ms":1,"type":"join_by_code"})",
        R"({"at_ms":1,"character":"operator","type":"select_character"})", "7"}) {
    const auto script = ScriptInput::parse(R"({"actions":[{"at_ms":0,"type":"ready"},)" + bad + "]}");
    ASSERT_FALSE(script) << bad;
    EXPECT_THAT(script.error(), HasSubstr("action 2 " + bad));
  }
}

}  // namespace
}  // namespace client::test
