#include "client/tests/battle/stage.hpp"

namespace client::test {
namespace {

class BattleCamera : public Stage {
 protected:
  static InputFrame mouse_moved(Vec2 by) {
    InputFrame input;
    input.cursor_hidden = true;
    input.mouse_delta = by;
    return input;
  }
  const Persp& view() { return scene.camera.persp.value(); }
};

TEST_F(BattleCamera, TheFlatViewShowsTheWholeArenaUntilItIsZoomed) {
  step();
  EXPECT_EQ(scene.camera, Camera{});
  step(pressing(&InputFrame::zoom_in));
  EXPECT_DOUBLE_EQ(scene.camera.scale, 2.4);
  EXPECT_NEAR((scene.camera.world_to_screen(100, 250) - kScreenCenter).length(), 0, 1e-9);
  frame.units[0].x = 200;
  step({}, 16.667);
  EXPECT_NEAR(scene.camera.world_to_screen(125, 250).x, 640, 1e-9) << "a quarter of the way each frame";
}

TEST_F(BattleCamera, TheSwoopEndsBehindThePlayerFacingTheCentre) {
  shared.view.render3d = Render3d::Tps;
  frame.units[0].x = 250;
  step({}, 0);
  EXPECT_EQ(view().distance, 780);
  EXPECT_EQ(view().target, Vec2(110, -170));
  step(pressing(&InputFrame::escape), 2199);
  EXPECT_FALSE(scene.pause_menu);

  step(mouse_moved({}));
  EXPECT_FALSE(scene.rig.swoop);
  EXPECT_DOUBLE_EQ(view().yaw, 1.5 * kPi);
  EXPECT_EQ(view().distance, 210);
  EXPECT_GT(last_input().aim_x, 250);
  EXPECT_TRUE(scene.captures_cursor(shared));

  step(mouse_moved({100, 1000}));
  EXPECT_DOUBLE_EQ(view().yaw, 1.5 * kPi - 0.32);
  EXPECT_EQ(scene.camera.reticle_y, 806.4);
}

TEST_F(BattleCamera, UsingThePauseMenuNeitherTurnsTheViewNorAttacks) {
  shared.view.render3d = Render3d::Tps;
  step(mouse_moved({}), 2200);
  const double yaw = view().yaw;
  step(pressing(&InputFrame::escape));

  InputFrame on_resume;
  on_resume.mouse = {770, 450};
  step(on_resume, 100);
  on_resume.left_pressed = true;
  on_resume.melee = MeleeButton::A;
  step(on_resume, 1);
  ASSERT_FALSE(scene.pause_menu);
  step(mouse_moved({}));
  EXPECT_DOUBLE_EQ(view().yaw, yaw);
  EXPECT_FALSE(last_input().attack_button);
}

TEST_F(BattleCamera, TheBoomShortensAtOnceAndGrowsBackSlowly) {
  shared.view = {.render3d = Render3d::Tps, .tps_pitch_deg = 8};
  frame.units[0].x = 20;
  step(mouse_moved({}), 2200);
  EXPECT_EQ(view().distance, 120);
  frame.units[0].x = 290;
  step(mouse_moved({}), 16.667);
  EXPECT_NEAR(view().distance, 120 + 90 * 0.12, 1e-9);
}

TEST_F(BattleCamera, KeysStayWithinTheirLimits) {
  shared.view = {.render3d = Render3d::Iso, .iso_pitch_deg = 79, .iso_yaw_deg = 2};
  step(pressing(&InputFrame::pitch_up), 2200);
  step(pressing(&InputFrame::yaw_left));
  EXPECT_EQ(shared.status, "camera  pitch 80  yaw 358   (F3/F4 pitch, F5/F6 yaw)");
  for (int press = 0; press < 5; ++press) step(pressing(&InputFrame::zoom_in));
  EXPECT_DOUBLE_EQ(view().fovy, 600 / 2.1);
}

// Gone from the field, or still on it with no hit points left: either way the player is not alive.
class FallenPlayer : public BattleCamera, public testing::WithParamInterface<bool> {};

TEST_P(FallenPlayer, WatchesAndHearsFromATeammate) {
  const bool lies_on_the_field = GetParam();
  shared.view.render3d = Render3d::Iso;
  begin_campaign();
  frame.units[0].deployed = lies_on_the_field;
  frame.units[0].hp = lies_on_the_field ? 0 : 10;
  frame.units[2].x = 2000;
  frame.events.parry_flashes = {{2000, 100}};
  step({}, 10000);
  EXPECT_EQ(scene.rig.spectate_id, "ai-pal");
  EXPECT_NEAR(view().target.x, 2000, 1e-6);
  EXPECT_EQ(shared.audio.queue.at(0).gain, 1.0F);
}

INSTANTIATE_TEST_SUITE_P(BattleCamera, FallenPlayer, testing::Values(false, true),
                         [](const auto& lying) { return lying.param ? "DeployedWithoutHitPoints" : "NotDeployed"; });

}  // namespace
}  // namespace client::test
