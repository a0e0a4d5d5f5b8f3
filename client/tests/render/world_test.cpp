#include <fmt/format.h>

#include <limits>

#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/bodies.hpp"
#include "client/tests/support/generated_assets.hpp"
#include "client/tests/support/showcase.hpp"
#include "client/tests/support/window.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;
using namespace test;

enum class Art : std::uint8_t { Plain, Generated };

// In third person, what flies is drawn by the frame after the one that queued it.
Screenshot settled(const std::function<void()>& draw) {
  BeginDrawing();
  draw();
  EndDrawing();
  return Screenshot::of(draw);
}

Screenshot world_of(Showcase& showcase) {
  return settled([&] { showcase.draw_world(); });
}

Rect around(const Showcase& showcase, Vec2 ground, double reach) {
  const Camera& camera = showcase.scene.camera;
  return Rect::around(camera.world_to_screen(ground.x, ground.y) + Vec2{0, camera.body_offset},
                      Vec2{2, 2} * (reach * camera.scale));
}

class WindowWorld : public WindowTest, public testing::WithParamInterface<std::tuple<Render3d, Art>> {
 public:
  static std::string name_of(const ParamType& look) {
    return fmt::format("{}_{}", game::json::name_of(std::get<0>(look)),
                       std::get<1>(look) == Art::Plain ? "plain" : "art");
  }

 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!HasFatalFailure() && with_art) load_generated_art();
  }

  void keep(const Screenshot& shot, std::string_view what) const {
    shot.keep(fmt::format("{}_{}", what, name_of(GetParam())));
  }

  // Lays the exhibits out in rows, and checks that each shows by its place when it is added to an empty stage.
  void tour(std::string_view what, const std::vector<Exhibit>& exhibits, int columns,
            const std::function<void(Showcase&, const std::string&, Vec2)>& prepare) {
    const int rows = (static_cast<int>(exhibits.size()) + columns - 1) / columns;
    const auto place_of = [&](int i) {
      return Vec2{20 + (i % columns + 0.5) * 560 / columns, 10 + (std::floor(i / columns) + 0.5) * 450 / rows};
    };
    Showcase gallery(view);
    for (int i = 0; const Exhibit& exhibit : exhibits) {
      prepare(gallery, exhibit.name, place_of(i));
      exhibit.place(gallery, place_of(i++));
    }
    keep(settled([&] {
           gallery.draw_world();
           for (int i = 0; const Exhibit& exhibit : exhibits) {
             const Vec2 at = place_of(i++);
             draw_text(exhibit.name, gallery.scene.camera.world_to_screen(at.x - 25, at.y + 22), 10, kAccent);
           }
         }),
         what);

    Showcase empty(view);
    prepare(empty, "one", kStageCentre);
    const Screenshot before = world_of(empty);
    for (const Exhibit& exhibit : exhibits) {
      Showcase alone(view);
      prepare(alone, "one", kStageCentre);
      exhibit.place(alone, kStageCentre);
      EXPECT_GT(world_of(alone).count_differences(before, around(alone, kStageCentre, 60)), 8) << exhibit.name;
    }
  }

  const Render3d view = std::get<Render3d>(GetParam());
  const bool with_art = std::get<Art>(GetParam()) == Art::Generated;
};

void nothing(Showcase&, const std::string&, Vec2) {}

TEST_P(WindowWorld, EverythingThatFliesOrLiesAboutShows) { tour("projectiles", projectile_exhibits(), 7, nothing); }

TEST_P(WindowWorld, EveryEffectShows) { tour("effects", effect_exhibits(), 7, nothing); }

TEST_P(WindowWorld, EverySwingShows) {
  tour("swings", swing_exhibits(), 4, [](Showcase& showcase, const std::string&, Vec2 at) {
    showcase.frame.units.push_back(standing_unit(kOwnId, "dictator", at));
  });
}

TEST_P(WindowWorld, EveryStateOfAUnitShows) {
  tour("units", unit_state_exhibits(), 6, [](Showcase& showcase, const std::string& name, Vec2 at) {
    showcase.frame.units.push_back(standing_unit(name, "heiress", at));
  });
}

TEST_P(WindowWorld, BodiesAreSpritesOrElseDiscsInTheColourOfTheirSide) {
  Showcase showcase(view);
  showcase.frame.units = {standing_unit(kOwnId, "operator", {250, 250}), standing_unit("foe", "witch", {350, 250}),
                          standing_unit("benched", "witch", {300, 350})};
  showcase.frame.units[2].deployed = false;
  const Screenshot shot = world_of(showcase);
  EXPECT_GT(shot.count(with_art ? kSpriteCoat : kOwnColor, around(showcase, {250, 250}, 25)), 300);
  EXPECT_GT(shot.count(with_art ? kSpriteCoat : kTeamBColor, around(showcase, {350, 250}, 25)), 300);
  EXPECT_EQ(shot.count(with_art ? kSpriteCoat : kTeamBColor, around(showcase, {300, 350}, 25)), 0);
  // Three quarters of a health bar of 44 by 6 pixels. In 3D a sprite's outline may reach into it.
  EXPECT_NEAR(shot.count(kGood, around(showcase, {250, 250}, 60)), 33 * 6, 20);
}

TEST_P(WindowWorld, AGunFloatsOutWhileItsOwnerAimsIfThereIsAPictureOfIt) {
  Showcase showcase(view);
  showcase.frame.units = {standing_unit(kOwnId, "assassin", kStageCentre)};
  const Screenshot unarmed = world_of(showcase);
  const double now = showcase.shared.now;
  showcase.scene.guns.aim_angles.insert(kOwnId, {.angle = 0.3, .since = now - 500, .updated = now - 10});
  showcase.scene.guns.recoil.insert(kOwnId, {.kick = 0.14, .last_kick_at = now - 10});
  const Screenshot firing = world_of(showcase);
  keep(firing, "gun");
  EXPECT_EQ(firing.count_differences(unarmed) > 500, with_art);
  showcase.scene.guns.aim_angles[kOwnId].updated = now - 900;
  EXPECT_EQ(world_of(showcase).count_differences(unarmed), 0);
}

TEST_P(WindowWorld, TheFogHidesAllThatEnemiesDoButNotAnAlly) {
  constexpr Vec2 kFogged{100, 80};
  Showcase showcase(view);
  stage_campaign(showcase);
  const Screenshot before = world_of(showcase);
  keep(before, "campaign");

  std::erase_if(showcase.frame.units, [](const ServerFrameUnit& unit) { return unit.id == "ai-lurker"; });
  showcase.frame.fighters.push_back({.x = kFogged.x, .y = kFogged.y, .hp = 1, .max_hp = 5000});
  showcase.frame.pvp_campaign->item_spawns->push_back({"r0_0", kFogged.x, kFogged.y});
  for (const Exhibit& exhibit : projectile_exhibits()) exhibit.place(showcase, kFogged);
  for (const Exhibit& exhibit : swing_exhibits()) exhibit.place(showcase, kFogged);
  for (auto& swing : showcase.frame.swings) swing.source_id = "ai-lurker";
  showcase.scene.fx.trails.clear();
  EXPECT_EQ(world_of(showcase).count_differences(before), 0);

  std::erase_if(showcase.frame.units, [](const ServerFrameUnit& unit) { return unit.id == "ai-ally"; });
  EXPECT_GT(world_of(showcase).count_differences(before), 100);
}

TEST_P(WindowWorld, EachOverlayCoversTheCampaignAndTheSkillTreeHidesThePauseMenu) {
  Showcase showcase(view);
  stage_campaign(showcase);
  showcase.scene.theme = with_art ? MapTheme::Akihabara : MapTheme::Shibuya;
  const auto screen = [&](std::string_view what) {
    Screenshot shot = settled([&] { showcase.draw_screen(); });
    keep(shot, what);
    return shot;
  };
  const Screenshot bare = screen("screen");
  for (const auto& [what, open] :
       {std::pair("shop", &showcase.scene.shop.open), {"pause", &showcase.scene.pause_menu}}) {
    *open = true;
    EXPECT_GT(screen(what).count_differences(bare), 20'000) << what;
    *open = false;
  }
  showcase.scene.tree.open = true;
  const Screenshot tree = screen("tree");
  EXPECT_GT(tree.count_differences(bare), 20'000);
  showcase.scene.pause_menu = true;
  constexpr Rect kBelowFrameRate{0, 40, kScreenWidth, kScreenHeight};
  EXPECT_EQ(screen("tree").count_differences(tree, kBelowFrameRate), 0);
}

// Mostly for the sanitizers; without its bounds, drawing would not end.
TEST_P(WindowWorld, WildNumbersFromAServerLeaveNoTrace) {
  Showcase calm(view);
  stage_campaign(calm);
  const Screenshot before = world_of(calm);
  for (const double wild : {1e300, -1e300, 0.0, std::numeric_limits<double>::quiet_NaN()}) {
    Showcase showcase(view);
    stage_campaign(showcase);
    for (const auto& exhibits : {projectile_exhibits(), swing_exhibits(), effect_exhibits(), unit_state_exhibits()}) {
      for (const Exhibit& exhibit : exhibits) exhibit.place(showcase, {wild, 250});
    }
    for (auto& round : showcase.frame.friendly_projectiles) round.radius = round.vx = wild;
    for (auto& swing : showcase.frame.swings) swing.arc_width = swing.range = swing.angle = wild;
    for (auto& effect : showcase.scene.fx.effects) effect.life = wild;
    ServerFrameUnit& unit = showcase.frame.units.back();
    unit.x = unit.facing = unit.max_hp = unit.assassin->chips = *unit.uncrowning_ms = *unit.mirror_ms = wild;
    unit.hp = 1;
    showcase.arena.rooms->back().width = showcase.arena.obstacles.back().height = wild;
    Screenshot::of([&] { showcase.draw_screen(); });
  }
  EXPECT_EQ(world_of(calm).count_differences(before), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowWorld,
                         testing::Combine(testing::Values(Render3d::Off, Render3d::Iso, Render3d::Tps),
                                          testing::Values(Art::Plain, Art::Generated)),
                         [](const auto& test) { return WindowWorld::name_of(test.param); });

using WindowDepth = WindowTest;

TEST_F(WindowDepth, AWallInFrontHidesAnEnemyButNeverTheOwnUnit) {
  load_generated_art();
  Showcase showcase(Render3d::Iso);
  showcase.arena.obstacles = {{150, 265, 100, 20}, {350, 265, 100, 20}};
  showcase.frame.units = {standing_unit(kOwnId, "witch", {200, 250}), standing_unit("foe", "witch", {400, 250})};
  const Screenshot walled = world_of(showcase);
  walled.keep("occluder");
  showcase.frame.units[0].x += 6;
  showcase.frame.units[1].x += 6;
  const Screenshot moved = world_of(showcase);
  EXPECT_GT(moved.count_differences(walled, around(showcase, {200, 250}, 10)), 100);
  EXPECT_EQ(moved.count_differences(walled, around(showcase, {400, 250}, 10)), 0);
}

TEST_F(WindowDepth, TheNearerCardCoversTheFartherInWhicheverOrderTheyCome) {
  load_generated_art();
  Showcase showcase(Render3d::Tps);
  showcase.frame.units = {standing_unit("a", "witch", {300, 250}), standing_unit("b", "witch", {304, 262})};
  const Screenshot far_first = world_of(showcase);
  std::swap(showcase.frame.units[0], showcase.frame.units[1]);
  EXPECT_EQ(world_of(showcase).count_differences(far_first, around(showcase, {300, 250}, 10)), 0);
}

TEST_F(WindowDepth, APlainDiscIsWhereThePlayerMustAimToHitIt) {
  for (const Render3d view : {Render3d::Iso, Render3d::Tps}) {
    Showcase showcase(view);
    const Camera& camera = showcase.scene.camera;
    constexpr Vec2 kUpperHalf{0, -4};  // clear of the line that shows its facing
    showcase.frame.units = {standing_unit("foe", "witch", camera.aim_to_world(kScreenCenter.x, kScreenCenter.y))};
    EXPECT_EQ(world_of(showcase).at(Vec2(kScreenCenter) + kUpperHalf), kTeamBColor);
  }
}

TEST_F(WindowDepth, ASealsPillarRisesFromItsOwnRoom) {
  Showcase showcase(Render3d::Tps);
  stage_campaign(showcase);
  const Screenshot sealed = world_of(showcase);
  showcase.frame.pvp_campaign->hearts->sealed_rooms_b.clear();
  const Vec2 over_the_room = showcase.scene.camera.persp->project(500, 100, 83).value();
  EXPECT_NE(world_of(showcase).at(over_the_room), sealed.at(over_the_room));
}

using WindowSprites = WindowTest;

TEST_F(WindowSprites, APosePicksItsFrameByTimeProgressOrWindow) {
  load_generated_art();
  ServerFrame frame;
  const auto shown = [&](std::string_view art_id, AnimState state, double elapsed_ms) {
    const UnitAnim anim{.state = state, .elapsed_ms = elapsed_ms};
    const auto picture = entity_sprite_src(&anim, frame, "u", art_id);
    return picture ? picture->source : Rect{};
  };
  const auto frame_of = [](std::string_view atlas, std::string_view name) {
    return atlas_frame(atlas, name).value().source;
  };
  EXPECT_EQ(shown("witch", AnimState::MeleeA, 130), frame_of("witch", "witch_melee_a_2"));
  frame.swings = {{.source_id = "u", .progress = 0.8}, {.source_id = "u", .progress = 0.1, .recovering = true}};
  EXPECT_EQ(shown("witch", AnimState::MeleeA, 130), frame_of("witch", "witch_melee_a_6"));
  EXPECT_EQ(shown("witch", AnimState::SuperRev, 0), frame_of("witch", "witch_super_7"));
  EXPECT_EQ(shown("witch", AnimState::SuperRev, 500), frame_of("witch", "witch_super_0"));
  EXPECT_EQ(shown("witch", AnimState::SpecialBDet, 0), frame_of("witch", "witch_special_b_0"));
  EXPECT_EQ(shown("vampire_girl", AnimState::Super, 9000), frame_of("vampire_girl", "vampire_girl_super_5"));
  EXPECT_EQ(shown("vampire_girl", AnimState::SuperStance, 1300), frame_of("vampire_girl", "vampire_girl_super_1"));
  EXPECT_EQ(shown("striker", AnimState::Idle, 0), Rect{});

  const UnitAnim leftward{.flip = true};
  EXPECT_EQ(entity_sprite_src(&leftward, frame, "u", "witch").value().source.width, -kFrameSide);
}

}  // namespace
}  // namespace client::scenes::battle
