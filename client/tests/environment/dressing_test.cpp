#include <fmt/format.h>

#include <cstdlib>
#include <fstream>

#include "client/src/gfx/draw3d.hpp"
#include "client/src/scenes/battle/environment/dress.hpp"
#include "client/src/scenes/battle/environment/light_map.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/environment/textures/recipes.hpp"
#include "client/tests/support/generated_assets.hpp"
#include "client/tests/support/showcase.hpp"
#include "client/tests/support/temp_folder.hpp"
#include "client/tests/support/window.hpp"

namespace client::scenes::battle {
namespace {

using namespace test;

constexpr Rect kBounds{0, 0, 600, 500};

class WindowDressing : public WindowTest {
 protected:
  void TearDown() override {
    unsetenv("VESKAR_ASSETS");
    proctex::unload_all();
  }

  static Screenshot backdrop(MapTheme theme, const Persp& persp, std::optional<Vec2> player = {}) {
    return Screenshot::of([&] {
      const gfx::Mode3d mode(persp);
      dress::backdrop(theme, persp, player, kBounds);
    });
  }
};

TEST_F(WindowDressing, EveryRecipeBecomesATextureOnce) {
  Screenshot::of([] {
    for (int i = 0; const proctex::Recipe& recipe : proctex::kRecipes) {
      const Texture2D texture = proctex::texture(recipe.name).value();
      EXPECT_EQ(proctex::texture(recipe.name)->id, texture.id);
      const gfx::Picture picture = gfx::Picture::whole(texture);
      const Vec2 size = texture.width > texture.height ? picture.size_at_width(200) : picture.size_at_height(200);
      const Vec2 at{10 + 211 * (i % 6), 40 + 300 * (i / 6)};
      gfx::draw_picture(picture, {at.x, at.y, size.x, size.y});
      gfx::draw_text(recipe.name, at - Vec2{0, 24}, 20, gfx::kAccent);
      ++i;
    }
  }).keep("textures");
  EXPECT_FALSE(proctex::texture("sky"));
}

TEST_F(WindowDressing, AFileReplacesItsTextureAndABrokenOneIsReported) {
  const TempFolder root;
  const std::filesystem::path folder = root.path() / "tex";
  std::filesystem::create_directories(folder);
  for (const char* name : {"facade.png", "sky.png", "glow.png"}) write_picture(folder / name, 48, 24, Look::Tile);
  std::ofstream(folder / "sign.png") << "not a picture";
  std::ofstream(folder / "front_0.png") << png_header(16384, 16384);
  setenv("VESKAR_ASSETS", root.path().c_str(), 1);
  proctex::unload_all();

  testing::internal::CaptureStderr();
  EXPECT_EQ(proctex::texture("facade")->width, 48);
  EXPECT_EQ(proctex::texture("glow")->width, 128);
  EXPECT_EQ(proctex::texture("sign")->width, 256);
  EXPECT_EQ(proctex::texture("sign")->width, 256);
  EXPECT_FALSE(proctex::texture("front_0"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            fmt::format("[proctex] facade ← {0}/facade.png\n"
                        "[proctex] WARNING: {0}/sign.png failed to load — falling back to procedural\n"
                        "[proctex] WARNING: {0}/front_0.png failed to load (declares 16384 x 16384 pixels, more than "
                        "the 67108864 that a picture may have) — falling back to procedural\n",
                        folder.string()));
  EXPECT_EQ(proctex::texture("sky")->height, 24);
}

TEST_F(WindowDressing, TheLandmarkHasARoofAndCablesShowFromBothSides) {
  const Persp from_above{.fovy = 200, .target = {216, -80}, .distance = 900, .pitch = Persp::kMaxPitch};
  EXPECT_NE(backdrop(MapTheme::Shibuya, from_above).at(kScreenCenter), gfx::kBackground);

  for (const double yaw : {kPi / 2, -kPi / 2}) {
    const Persp along_x{.fovy = 200, .target = {-22, 125}, .target_height = 115, .distance = 5, .yaw = yaw};
    EXPECT_GT(backdrop(MapTheme::Akihabara, along_x).count(gfx::rgb(20, 18, 24)), 20'000) << yaw;
  }
}

TEST_F(WindowDressing, ABlockInFrontOfThePlayerTurnsSeeThrough) {
  const Persp low{.fovy = 600, .target = {300, 490}, .distance = 1500, .pitch = 0.3};
  const Screenshot solid = backdrop(MapTheme::Shibuya, low);
  EXPECT_GT(
      backdrop(MapTheme::Shibuya, low, low.target).count_differences(solid, Rect::around(kScreenCenter, {80, 80})),
      3000);
  EXPECT_EQ(backdrop(MapTheme::Shibuya, low).count_differences(solid), 0);
}

TEST_F(WindowDressing, EachThemeLooksItsOwnWayOnACampaignMap) {
  for (const Render3d view : {Render3d::Iso, Render3d::Tps}) {
    std::optional<Screenshot> last;
    for (const MapTheme theme : game::json::enum_values<MapTheme>()) {
      Showcase stage(view);
      stage_campaign(stage);
      stage.scene.theme = theme;
      const Screenshot shot = Screenshot::of([&] { stage.draw_world(); });
      shot.keep(fmt::format("campaign_{}_{}", game::json::name_of(theme), game::json::name_of(view)));
      if (last) {
        EXPECT_GT(shot.count_differences(*last), kScreenWidth * kScreenHeight / 2);
      }
      last = shot;
    }
  }
}

// Around the arena over the shoulder, looking every way: the shops and blocks in view change all the time.
TEST_F(WindowDressing, WalkingAboutBakesNoLightPoolsAgain) {
  constexpr int kSteps = 24;
  for (const MapTheme theme : {MapTheme::Akihabara, MapTheme::Shibuya}) {
    const std::uint64_t bakes_before = light_map_bakes();
    std::uint64_t first_bakes = 0;
    for (int step = 0; step < kSteps; ++step) {
      const double turn = kTau * step / kSteps;
      const Vec2 at = kBounds.centre() + Vec2{std::cos(turn) * 220, std::sin(turn) * 190};
      const Persp eye{.kind = PerspKind::Perspective,
                      .fovy = 55,
                      .target = at,
                      .target_height = 42,
                      .distance = 180,
                      .yaw = 3 * turn,
                      .pitch = 0.35};
      const Screenshot shot = backdrop(theme, eye, at);
      if (step % 4 == 0) shot.keep(fmt::format("walk_{}_{}", game::json::name_of(theme), step));
      if (step == 0) first_bakes = light_map_bakes();
    }
    EXPECT_GT(first_bakes, bakes_before) << "the first view bakes the theme's pools";
    EXPECT_EQ(light_map_bakes(), first_bakes) << game::json::name_of(theme);
  }
}

}  // namespace
}  // namespace client::scenes::battle
