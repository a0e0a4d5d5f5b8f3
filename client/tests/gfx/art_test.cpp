#include <gmock/gmock.h>

#include "client/src/gfx/gfx.hpp"
#include "client/tests/support/generated_assets.hpp"
#include "client/tests/support/temp_folder.hpp"
#include "client/tests/support/window.hpp"

namespace client::gfx {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(Placeholders, AnAnimationGoesOnlyWhenEveryFrameIsAnOpaqueBlockOfFewColours) {
  // Five blocks of ten by ten: one colour, eight, nine, one pixel cut out, and two.
  constexpr int kWidth = 50;
  std::vector<Color> pixels(kWidth * 10, kWhite);
  for (int i = 0; i < 7; ++i) pixels[10 + i] = rgb(i, 0, 0);
  for (int i = 0; i < 8; ++i) pixels[20 + i] = rgb(i, 0, 0);
  for (const int x : {30, 40, 41}) pixels[x] = with_alpha(kWhite, 15);
  const auto block = [](int index) { return Rect{10 * index, 0, 10, 10}; };
  NameMap<Rect> frames{{"plain_0", block(0)},   {"plain_1", block(1)},
                       {"nine_0", block(2)},    {"chipped_0", block(3)},
                       {"cut_0", block(4)},     {"mixed_0", block(0)},
                       {"mixed_1", block(2)},   {"ui_corner", block(0)},
                       {"outside_0", block(9)}, {"wild_0", {-1e30, -1e30, 1e31, 1e31}}};

  EXPECT_THAT(drop_placeholders(frames, {pixels.data(), kWidth, 10, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8}),
              ElementsAre("chipped", "plain"));
  EXPECT_EQ(frames.size(), 7U);
  EXPECT_TRUE(frames.contains("mixed_0") && frames.contains("ui_corner"));
}

TEST(Atlases, ATableIsReadOnlyUpToItsLimit) {
  const TempFolder sprites;
  const std::string table = R"({"frames":{}})";
  sprites.write("whole.json", table + std::string(kMostAtlasTableBytes - table.size(), ' '));
  sprites.write("long.json", table + std::string(kMostAtlasTableBytes - table.size() + 1, ' '));
  EXPECT_THAT(Atlas::load(sprites.path(), "whole").error(), testing::StartsWith("load image ")) << "it got that far";
  EXPECT_EQ(Atlas::load(sprites.path(), "long").error(),
            "read " + (sprites.path() / "long.json").string() + ": larger than 64 MiB");
}

TEST(ArtIds, FollowFormStageNameAndRole) {
  EXPECT_EQ(character_for_unit_stage("vampire", "true", {}), "vampire");
  EXPECT_EQ(character_for_unit_stage("vampire", {}, {}), "vampire_girl");
  EXPECT_EQ(character_for_unit_stage("dictator", "whip", {}), "dictator_whip");
  EXPECT_EQ(character_for_unit_stage("assassin", {}, 3), "assassin_s3");
  EXPECT_EQ(character_for_unit_stage("assassin", {}, 4), "assassin");
  EXPECT_EQ(character_for_unit_stage("operator", "form", {}), "maid") << "the form has no atlas here";
  EXPECT_EQ(character_for_fighter("Sentry", "boss"), "eye");
  EXPECT_EQ(character_for_fighter("the eye", "boss"), "warden");
  EXPECT_EQ(character_for_fighter({}, "grunt"), "hollow");
  EXPECT_EQ(select_portrait_key("operator", PortraitLook::Alternate), "portrait_maid_select");
  EXPECT_EQ(select_portrait_key("assassin", PortraitLook::Alternate), "portrait_assassin_queen");
}

class WindowArt : public WindowTest {
 protected:
  WindowArt() { write_atlas(root, "fighters", animation("hollow_idle"), Look::Figure); }

  GraphicsMode load(std::optional<GraphicsMode> wanted = std::nullopt) {
    testing::internal::CaptureStderr();
    const GraphicsMode mode = init(root.string(), wanted);
    log = testing::internal::GetCapturedStderr();
    return mode;
  }
  void write(const std::string& name, std::string_view text) { folder.write("assets/" + name, text); }

  TempFolder folder;
  std::filesystem::path root = folder.path() / "assets";
  std::string log;
};

double index_of(const std::optional<Picture>& frame) { return frame ? frame->source.x / kFrameSide : -1; }

TEST_F(WindowArt, EachBrokenFileCostsAWarningAndTheRestLoads) {
  write_atlas(root, "agent", animation("agent_idle"), Look::Flat);
  write_atlas(root, "star", animation("star_idle"), Look::Figure);
  write("sprites/star.png", "not a picture");
  write("sprites/maid.json", R"({"frames":{"maid_idle_0":{"frame":{"x":0,"y":0,"w":4}}}})");
  write("sprites/witch.json", "{\"frames\":");
  write("sprites/props/torn.png", "");
  write("menu/rooftop_seq/frame_2.png", "\x89PNG");
  for (const char* name : {"sprites/props/whole.png", "sprites/portraits/loud.PNG", "menu/rooftop_seq/frame_.png",
                           "menu/rooftop_seq/frames.png", "menu/rooftop_seq/frame_3.png"}) {
    write_picture(root / name, 8, 8, Look::Tile);
  }
  write_picture(root / "menu/rooftop_seq/frame_10.png", 4, 4, Look::Tile);

  ASSERT_EQ(load(), GraphicsMode::Fancy);
  for (const char* line :
       {"[gfx] WARNING: atlas 'maid' skipped: parse ", "[gfx] WARNING: atlas 'witch' skipped: parse ",
        "[gfx] WARNING: atlas 'star' skipped: load image ", "[gfx] WARNING: atlas 'heiress' skipped: read ",
        "[gfx] atlas 'agent': dropped 1 placeholder animation(s) (flat tiles, shape fallback takes over): agent_idle\n",
        "[gfx] WARNING: portrait 'torn' skipped: ", "[gfx] WARNING: menu seq frame '",
        "[gfx] menu rooftop loop: 2 frames\n", " atlases=[\"agent\", \"fighters\"] animations=1 portraits=0\n"}) {
    EXPECT_THAT(log, HasSubstr(line));
  }
  EXPECT_TRUE(sprite_frame("hollow_idle", 0) && prop("whole"));
  EXPECT_FALSE(sprite_frame("agent_idle", 0) || sprite_frame("star_idle", 0) || prop("torn"));
  EXPECT_EQ(menu_frames().front().get().width, 4) << "in the order of their names";
}

TEST_F(WindowArt, WithoutTheRequiredAtlasOrByChoiceThereIsNoArtAtAll) {
  write_atlas(root, "maid", animation("maid_idle"), Look::Figure);
  EXPECT_EQ(load(GraphicsMode::Simple), GraphicsMode::Simple);
  EXPECT_EQ(log, "[gfx] graphics=simple (flag) — sprite atlases not loaded\n");

  std::filesystem::remove(root / "sprites/fighters.png");
  EXPECT_EQ(load(), GraphicsMode::Simple);
  EXPECT_THAT(log, HasSubstr("[gfx] WARNING: no usable atlases under "));
  EXPECT_FALSE(sprite_frame("maid_idle", 0));

  std::filesystem::remove(root / "sprites/fighters.json");
  EXPECT_EQ(load(GraphicsMode::Fancy), GraphicsMode::Simple);
  EXPECT_THAT(log, HasSubstr(": no sprites/fighters.json there\n[gfx] WARNING: no assets/ dir found"));
}

TEST_F(WindowArt, AnAtlasMayNameAnyImageInsideTheAssetFolderAndNoneOutside) {
  write_picture(root / "common.png", 8, 8, Look::Figure);
  write_picture(folder.path() / "secret.png", 8, 8, Look::Figure);
  const auto loads = [&](const std::string& image) {
    write("sprites/maid.json", R"({"frames":{},"meta":{"image":")" + image + "\"}}");
    return Atlas::load(root / "sprites", "maid").has_value();
  };
  EXPECT_TRUE(loads("../common.png"));
  EXPECT_TRUE(loads(root / "common.png"));
  EXPECT_FALSE(loads("../../secret.png"));
  EXPECT_FALSE(loads("props/../../../secret.png"));
  EXPECT_FALSE(loads("../../secret.png\\u0000/../assets/common.png"));
  EXPECT_FALSE(loads(folder.path() / "secret.png"));
}

TEST_F(WindowArt, TheLastAtlasOwnsAnAnimationAndAWindowPlaysPartOfIt) {
  write_atlas(root, "maid", animation("maid_super", 2), Look::Figure);
  write_atlas(root, "maid_qol", animation("maid_super", 5), Look::Figure);
  write("sprites/eye.json", R"({"meta":{"image":"maid.png"},
      "frames":{"eye_idle_18446744073709551615":{"frame":{"x":0,"y":0,"w":32,"h":32}}}})");
  ASSERT_EQ(load(), GraphicsMode::Fancy);
  EXPECT_THAT(log, Not(HasSubstr("'eye'")));
  EXPECT_FALSE(sprite_frame("eye_idle", 500)) << "a hole in the indices";

  // Supers play once, at twelve frames a second.
  EXPECT_EQ(index_of(sprite_frame_at_progress("maid_super", 1)), 4);
  EXPECT_EQ(index_of(sprite_frame_windowed("maid_super", {2, 3}, 100)), 3);
  EXPECT_EQ(index_of(sprite_frame_windowed("maid_super", {1, 2}, 1e30)), 2);
  EXPECT_EQ(index_of(sprite_frame_windowed("maid_super", {2, 3, 10.0}, 450)), 3);
  EXPECT_EQ(index_of(sprite_frame_windowed("maid_super", {3, 3}, 100)), 1) << "it does not fit";
}

TEST_F(WindowArt, TilesAreCutAtTheEdgesOfTheirArea) {
  write_atlas(root, "ui_dom", {"tile"}, Look::Tile);
  ASSERT_EQ(load(), GraphicsMode::Fancy);
  const Screenshot shot = Screenshot::of([] {
    EXPECT_TRUE(tile_atlas_frame("ui_dom", "tile", {100, 100, 80, 40}, kWhite));
    EXPECT_FALSE(tile_atlas_frame("ui_dom", "tile", {100, 100, 0, 40}, kWhite));
    EXPECT_FALSE(tile_atlas_frame("ui_dom", "other", {100, 100, 80, 40}, kWhite));
  });
  EXPECT_EQ(shot.count(kBackground), kScreenWidth * kScreenHeight - 80 * 40);
  EXPECT_NE(shot.at({132, 116}), kFloorTile) << "the second tile's border";
  EXPECT_EQ(shot.at({179, 139}), kFloorTile) << "a squeezed tile would end in its border";
}

using WindowDrawing = WindowTest;

TEST_F(WindowDrawing, QuadsFillWhicheverWayTheyWind) {
  const Screenshot shot = Screenshot::of([] {
    fill_quad({0, 0}, {20, 0}, {20, 10}, {0, 10}, kWhite);
    fill_quad({50, 0}, {50, 10}, {70, 10}, {70, 0}, kGood);
  });
  EXPECT_EQ(shot.count(kWhite), 200);
  EXPECT_EQ(shot.count(kGood), 200);
}

TEST_F(WindowDrawing, SignsThatTheFontLacksAreSpelledOutAndANulEndsNothing) {
  using namespace std::string_view_literals;
  const auto written = [](std::string_view text) {
    return Screenshot::of([&] { draw_text(text, {9, 9}, 20, kWhite); });
  };
  EXPECT_EQ(written("a—b…★\0c"sv).count_differences(written("a-b...* c")), 0);
  EXPECT_EQ(measured_text_width("…", 20), measured_text_width("...", 20));
}

}  // namespace
}  // namespace client::gfx
