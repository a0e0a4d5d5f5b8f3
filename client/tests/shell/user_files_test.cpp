#include <gmock/gmock.h>
#include <raylib.h>

#include "client/src/app/app.hpp"
#include "client/tests/support/temp_folder.hpp"

namespace client::test {
namespace {

using bindings::Action;

TEST(UserFiles, SettingsAndBindingsComeBackAsSaved) {
  const TempFolder home;
  const UserFiles files(home.path() / "not" / "yet" / "there");
  const Settings settings{
      .render3d = Render3d::Iso, .theme = MapTheme::Dungeon, .fullscreen = true, .music_volume = 30};
  Bindings bindings;
  bindings.bind(Action::Super, bindings::key(KEY_W));
  bindings.clear(Action::Shop);
  ASSERT_TRUE(settings.save(files));
  ASSERT_TRUE(bindings.save(files));

  EXPECT_EQ(Settings::load(files), settings);
  const Bindings loaded = Bindings::load(files);
  EXPECT_EQ(loaded, bindings);
  EXPECT_EQ(loaded.describe(Action::Super), "Q / W");
  EXPECT_EQ(loaded.describe(Action::MoveUp), "UP") << "W was taken away from it";
}

TEST(UserFiles, WhatAFileLeavesOutKeepsItsDefault) {
  const TempFolder home;
  home.write("settings.json", R"({"sfxVolume":20,"unknown":1})");
  home.write("controls.json", R"({"shop":[{"kind":"mouse","code":3}],"dance":[]})");
  const UserFiles files(home.path());
  EXPECT_EQ(Settings::load(files), Settings{.sfx_volume = 20});
  EXPECT_EQ(Bindings::load(files).describe(Action::Shop), "MOUSE 3");
  EXPECT_EQ(Bindings::load(files).describe(Action::MeleeA), "LMB / J");
}

TEST(UserFiles, AFailedSaveIsShownAndLeavesNothingBehind) {
  const TempFolder home;
  home.write("settings.json/in_the_way", "");
  Shared shared{.user_files = UserFiles(home.path())};
  shared.save_settings();
  EXPECT_THAT(shared.status, testing::StartsWith("Could not save settings: "));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()), {}), 1);
}

TEST(UserFiles, CommandLineOverridesAreInForceButNeverSaved) {
  const TempFolder home;
  const UserFiles files(home.path());
  const std::vector<std::string_view> arguments{"--practice", "--render3d", "off",         "--theme", "dungeon",
                                                "--volume",   "25",         "--tps-pitch", "200"};
  App app(parse_options(arguments).value(), "me", files);
  EXPECT_EQ(app.shared().view.tps_pitch_deg, 80);
  EXPECT_EQ(app.shared().audio.master_volume, 0.25F);
  app.shared().apply_volumes();
  EXPECT_EQ(app.shared().audio.master_volume, 0.25F) << "it outlasts a change of the other volumes";

  InputFrame press_c;
  press_c.cycle_view = true;
  app.update({}, {}, 16);
  app.update(press_c, {}, 16);
  EXPECT_EQ(app.shared().view.theme, MapTheme::Dungeon);
  EXPECT_EQ(Settings::load(files), Settings{.render3d = Render3d::Iso});
}

}  // namespace
}  // namespace client::test
