#include <gmock/gmock.h>
#include <raylib.h>

#include "client/src/app/app.hpp"
#include "client/tests/support/temp_folder.hpp"

namespace client::test {
namespace {

using bindings::Action;
using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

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

// The actions that hold the input.
std::vector<Action> holders(const Bindings& bindings, bindings::Input input) {
  std::vector<Action> found;
  for (const Action action : bindings::kActions) {
    if (std::ranges::count(bindings.inputs(action), input)) found.push_back(action);
  }
  return found;
}

// B is the shop's default and W the default of moving up; Tab, the default of switching units, the file names nowhere.
TEST(UserFiles, AnActionThatKeepsItsDefaultGivesUpWhatTheFileBindsElsewhere) {
  using testing::ElementsAre;
  const TempFolder home;
  home.write("controls.json", R"({"moveDown":[{"kind":"key","code":66}],"shop":"B",)"
                              R"("skillTree":[{"kind":"key","code":87}],"super":[{"kind":"key","code":258}]})");
  App app({}, "me", UserFiles(home.path()));
  Shared& shared = app.shared();

  const std::pair<Action, std::string> shown[] = {
      {Action::MoveDown, "B"}, {Action::Shop, ""},       {Action::SkillTree, "W"},      {Action::MoveUp, "UP"},
      {Action::Super, "TAB"},  {Action::SwitchUnit, ""}, {Action::MoveLeft, "A / LEFT"}};
  for (const auto& [action, text] : shown)
    EXPECT_EQ(shared.bindings.describe(action), text) << game::json::name_of(action);
  EXPECT_THAT(holders(shared.bindings, bindings::key(KEY_B)), ElementsAre(Action::MoveDown));

  const std::string status = shared.status;
  shared.save_bindings();
  ASSERT_EQ(shared.status, status) << "saved";
  const auto saved =
      game::json::read<std::map<std::string, std::vector<bindings::Input>>>(home.read("controls.json")).value();
  EXPECT_THAT(saved.at("shop"), testing::IsEmpty());
  EXPECT_THAT(saved.at("moveDown"), ElementsAre(bindings::key(KEY_B)));
  EXPECT_THAT(saved.at("moveUp"), ElementsAre(bindings::key(KEY_UP)));
  EXPECT_EQ(Bindings::load(shared.user_files), shared.bindings);
}

// What the two loads write to standard error.
template <class... Stored>
std::string load_log(const UserFiles& files, Stored&... stored) {
  testing::internal::CaptureStderr();
  ((stored = Stored::load(files)), ...);
  return testing::internal::GetCapturedStderr();
}

std::size_t files_in(const TempFolder& folder) {
  return std::distance(std::filesystem::directory_iterator(folder.path()), {});
}

TEST(UserFiles, AMemberThatDoesNotReadCostsOnlyItselfAndTheNextSaveKeepsTheRest) {
  const TempFolder home;
  home.write(
      "settings.json",
      R"({"render3d":"iso","theme":"akihabara","fullscreen":"yes","volume":40,"musicVolume":[],"sfxVolume":20})");
  home.write("controls.json", R"({"shop":[{"kind":"mouse","code":3}],"super":[{"kind":"pedal","code":1}],)"
                              R"("moveUp":"W","zoomIn":[{"kind":"key","code":"="}],"meleeB":[]})");
  Shared shared{.user_files = UserFiles(home.path())};
  const std::string log = load_log(shared.user_files, shared.settings, shared.bindings);

  const Settings expected{Render3d::Iso, MapTheme::Akihabara, false, 40, 100, 20};
  EXPECT_EQ(shared.settings, expected);
  EXPECT_EQ(shared.bindings.describe(Action::Shop), "MOUSE 3");
  EXPECT_EQ(shared.bindings.describe(Action::MeleeB), "") << "an empty list reads: the action is unbound";
  EXPECT_EQ(shared.bindings.describe(Action::Super), "Q");
  EXPECT_EQ(shared.bindings.describe(Action::MoveUp), "W / UP");
  EXPECT_EQ(shared.bindings.describe(Action::ZoomIn), "=");
  const std::string folder = home.path().string();
  const std::string settings_line = "[settings] " + folder +
                                    "/settings.json: what does not read takes its default: "
                                    R"("fullscreen" (invalid type: string "yes", expected a boolean), )"
                                    R"("musicVolume" (invalid type: sequence, expected f64))"
                                    "\n";
  ASSERT_THAT(log, StartsWith(settings_line));
  const std::string bindings_line = log.substr(settings_line.size());
  EXPECT_THAT(bindings_line, StartsWith("[bindings] " + folder +
                                        "/controls.json: what does not read takes its default: \"moveUp\" ("));
  EXPECT_THAT(bindings_line, AllOf(HasSubstr(R"(, "super" ()"), HasSubstr(R"(, "zoomIn" ()"), Not(HasSubstr("shop")),
                                   Not(HasSubstr("meleeB"))));
  EXPECT_EQ(std::ranges::count(bindings_line, '\n'), 1);

  const std::string status = shared.status;
  shared.save_settings();
  shared.save_bindings();
  EXPECT_EQ(shared.status, status) << "both saved";
  EXPECT_EQ(Settings::load(shared.user_files), expected);
  EXPECT_EQ(Bindings::load(shared.user_files), shared.bindings);
  EXPECT_EQ(files_in(home), 2U) << "nothing was kept beside";
}

// Were they taken, the -20 would silence the game and the 150 fill the settings page's bar, one step from 50.
TEST(UserFiles, AVolumeOutside0To100TakesItsDefaultAndIsNamed) {
  const TempFolder home;
  home.write("settings.json", R"({"musicVolume":0,"sfxVolume":150,"theme":"dungeon","volume":-20})");
  const UserFiles files(home.path());
  const std::string named =
      "[settings] " + (home.path() / "settings.json").string() + ": what does not read takes its default: ";
  Settings settings;
  EXPECT_EQ(load_log(files, settings), named + R"("sfxVolume" (invalid value: 150, expected a number from 0 to 100), )"
                                               R"("volume" (invalid value: -20, expected a number from 0 to 100))"
                                               "\n");
  EXPECT_EQ(settings, (Settings{.theme = MapTheme::Dungeon, .music_volume = 0}));
  EXPECT_EQ(App({}, "me", files).shared().audio.master_volume, 1.0F);

  const std::pair<std::string_view, std::optional<double>> volumes[] = {
      {"100", 100}, {"0", 0}, {"99.5", 99.5}, {"100.5", std::nullopt}, {"-0.5", std::nullopt}};
  for (const auto& [written, read] : volumes) {
    home.write("settings.json", fmt::format(R"({{"sfxVolume":{}}})", written));
    const std::string log = load_log(files, settings);
    EXPECT_EQ(settings.sfx_volume, read.value_or(100)) << written;
    EXPECT_EQ(log, read ? ""
                        : named + R"("sfxVolume" (invalid value: )" + std::string(written) +
                              ", expected a number from 0 to 100)\n")
        << written;
  }
}

TEST(UserFiles, AFileThatDoesNotReadAtAllIsKeptBesideBeforeTheFirstSaveReplacesIt) {
  const TempFolder home;
  const UserFiles files(home.path());
  const std::vector<std::string> unreadable{
      "{{",
      "[100, 100]",
      R"("tps")",
      "null",
      "\xEF\xBB\xBF\xEF\xBB\xBF{}",
      "\xFF{}",
      "{}" + std::string(kMostUserFileBytes - 1, ' ')};  // an object, one byte too long
  for (std::size_t row = 0; row < unreadable.size(); ++row) {
    const std::string& text = unreadable[row];
    home.write("settings.json", text);
    const std::string kept =
        row == 0 ? "settings.unreadable.json" : fmt::format("settings.unreadable-{}.json", row + 1);
    Settings settings{.volume = 5};
    const std::string log = load_log(files, settings);
    EXPECT_EQ(settings, Settings{}) << row;
    EXPECT_THAT(log,
                AllOf(StartsWith("[settings] " + (home.path() / "settings.json").string() + " is not readable ("),
                      EndsWith("); using defaults; the next save keeps it as " + (home.path() / kept).string() + "\n")))
        << row;
    EXPECT_EQ(home.read("settings.json"), text) << "a load alone leaves it as it is";

    settings.theme = MapTheme::Dungeon;
    ASSERT_TRUE(settings.save(files));
    EXPECT_EQ(home.read(kept), text) << row;
    EXPECT_EQ(Settings::load(files), settings);
    ASSERT_TRUE(settings.save(files));
    EXPECT_EQ(files_in(home), row + 2) << "one copy each, and the earlier ones stay";
  }
}

TEST(UserFiles, WhenEveryNameToKeepItUnderIsTakenAnUnreadableFileIsNotSavedOver) {
  const TempFolder home;
  home.write("controls.json", "{{");
  home.write("controls.unreadable.json", "");
  for (int copy = 2; copy <= 1000; ++copy) home.write(fmt::format("controls.unreadable-{}.json", copy), "");
  Shared shared{.user_files = UserFiles(home.path())};
  EXPECT_THAT(load_log(shared.user_files, shared.bindings),
              EndsWith("; using defaults; there is no free name to keep it under, so it will not be saved over\n"));
  shared.save_bindings();
  EXPECT_THAT(shared.status, AllOf(StartsWith("Could not save controls: "), HasSubstr("no free name")));
  EXPECT_EQ(home.read("controls.json"), "{{");
  EXPECT_EQ(files_in(home), 1001U);
}

TEST(UserFiles, ALeadingByteOrderMarkIsSkipped) {
  const TempFolder home;
  home.write("settings.json", "\xEF\xBB\xBF{\"theme\": \"dungeon\"}");
  home.write("controls.json", "\xEF\xBB\xBF{\"shop\": []}");
  Settings settings;
  Bindings bindings;
  EXPECT_EQ(load_log(UserFiles(home.path()), settings, bindings), "");
  EXPECT_EQ(settings, Settings{.theme = MapTheme::Dungeon});
  EXPECT_EQ(bindings.describe(Action::Shop), "");
}

TEST(UserFiles, AFailedSaveIsShownAndLeavesNothingBehind) {
  const TempFolder home;
  home.write("settings.json/in_the_way", "");
  Shared shared{.user_files = UserFiles(home.path())};
  shared.save_settings();
  EXPECT_THAT(shared.status, StartsWith("Could not save settings: "));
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
