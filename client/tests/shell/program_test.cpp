// The real program, from its command line to its exit code.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "client/src/input/script.hpp"
#include "client/tests/support/client_process.hpp"

namespace client::test {
namespace {

using game::json::Value;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;
using Arguments = std::vector<std::string>;

const std::filesystem::path kExamples = std::filesystem::path(VESKAR_SOURCE_DIR) / "examples";

// The player's id holds the process id, so it differs from run to run.
std::string with_anonymous_player(std::string dump) {
  const std::string id = dump_lines(dump).at(0)["playerId"];
  for (std::size_t at = dump.find(id); at != std::string::npos; at = dump.find(id)) dump.replace(at, id.size(), "me");
  return dump;
}

TEST(Program, AScriptedFightHurtsTheDummyTheSameWayEveryTime) {
  const TempFolder home;
  const Arguments fight{"--practice", "--headless", "--name", "A b/é_1", "--script", kExamples / "melee_chain.json"};
  Arguments to_file = fight;
  to_file.insert(to_file.end(), {"--dump-state", "dump.jsonl"});
  ClientProcess second(home, to_file);
  const ClientRun first = run_client(home, fight);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  ASSERT_EQ(second.wait().out, "");
  EXPECT_EQ(with_anonymous_player(first.out), with_anonymous_player(home.read("dump.jsonl")));

  std::vector<Value> lines = dump_lines(first.out);
  ASSERT_EQ(lines.size(), 28U) << "one each 256 ms until the quit at 7200";
  Value& start = lines.front();
  EXPECT_EQ(start["tMs"], 256);
  EXPECT_EQ(start["scene"], "Battle");
  EXPECT_EQ(start["frameSource"], "local");
  EXPECT_THAT(start["playerId"].get<std::string>(), testing::MatchesRegex("Ab_1-[0-9]+-[0-9]{1,5}"));
  EXPECT_EQ(start["renderTrace"].size(), 16U);
  EXPECT_EQ(start["renderTrace"].back(), (Value{{"tMs", 256}, {"tick", 16}, {"x", 200}, {"y", 250}}));
  EXPECT_FALSE(start.contains("wallMs"));

  Value& end = lines[24];  // just after the third blow: the dummy heals quickly
  EXPECT_NEAR(end["frame"]["units"][0]["y"].get<double>(), 250, 1e-6);
  EXPECT_GT(end["frame"]["units"][0]["x"], 340);
  EXPECT_LT(end["frame"]["fighters"][0]["hp"], start["frame"]["fighters"][0]["hp"]);
  EXPECT_EQ(end["sceneDetail"]["comboHits"], 3);
}

TEST(Program, EveryExampleLoads) {
  for (const auto& example : std::filesystem::directory_iterator(kExamples)) {
    const auto script = ScriptInput::load(example.path());
    EXPECT_TRUE(script) << script.error();
  }
}

TEST(Program, ABadCommandLineGivesTheUsageAndExitCode2) {
  const TempFolder home;
  const std::string kUsage = "usage: client [--server wss://localhost:8443] [--name NAME]";
  // A bad or missing value is named first, with what its flag takes; a call for help or an unknown flag gets the usage
  // alone.
  const std::vector<std::pair<Arguments, std::string>> cases{
      {{"--help"}, ""},
      {{"-h", "--headless"}, ""},
      {{"--nonsense"}, ""},
      {{"--headless", "--script"}, "--script takes a file path"},
      {{"--server"}, "--server takes a server address"},
      {{"--name"}, "--name takes a name"},
      {{"--dump-state"}, "--dump-state takes a file path"},
      {{"--assets"}, "--assets takes a folder"},
      {{"--run-for-ms", "12x"}, R"(--run-for-ms takes a number of milliseconds, 0 or more, not "12x")"},
      {{"--screenshot-every-ms", ""}, R"(--screenshot-every-ms takes a number of milliseconds, 0 or more, not "")"},
      {{"--fake-latency", "-1"}, R"(--fake-latency takes a number of milliseconds, 0 or more, not "-1")"},
      {{"--fake-jitter", "inf"}, R"(--fake-jitter takes a number of milliseconds, 0 or more, not "inf")"},
      {{"--graphics", "ascii"}, R"(--graphics takes simple or fancy, not "ascii")"},
      {{"--mockup", "ginza"}, R"(--mockup takes akiba, not "ginza")"},
      {{"--render3d", "4d"}, R"(--render3d takes off, iso or tps, not "4d")"},
      {{"--theme", "Shibuya"}, R"(--theme takes dungeon, shibuya or akihabara, not "Shibuya")"},
      {{"--pitch", "steep"}, R"(--pitch takes a number of degrees, not "steep")"},
      {{"--tps-pitch", "1e999"}, R"(--tps-pitch takes a number of degrees, not "1e999")"},
      {{"--view-height", "tall"}, R"(--view-height takes a number, not "tall")"},
      {{"--yaw", "nan"}, R"(--yaw takes a number of degrees, not "nan")"},
      {{"--volume", "101"}, R"(--volume takes a number from 0 to 100, not "101")"},
      {{"--volume", "50", "--volume"}, "--volume takes a number from 0 to 100"}};
  for (const auto& [bad, complaint] : cases) {
    const ClientRun run = run_client(home, bad);
    EXPECT_EQ(run.exit_code, 2) << bad.front();
    const std::string expected = complaint.empty() ? kUsage : fmt::format("[client] {}\n{}", complaint, kUsage);
    EXPECT_THAT(run.err, StartsWith(expected));
  }
}

TEST(Program, WhatCannotBeReadOrWrittenGivesItsReasonAndExitCode1) {
  const TempFolder home;
  home.write("cut.json", R"({"actions":[)");
  home.write("dance.json", R"({"actions":[{"at_ms":0,"type":"dance"}]})");
  std::vector<std::pair<Arguments, std::string>> cases{
      {{"--script", "missing.json"}, "[client] script missing.json: No such file"},
      {{"--script", "."}, "[client] script .: Is a directory"},
      {{"--script", "cut.json"}, "[client] script cut.json: "},
      {{"--script", "dance.json"}, "[client] script dance.json: action 1"},
      {{"--dump-state", "no/folder"}, "[client] cannot open the state dump no/folder"}};
  if (std::filesystem::exists("/dev/full")) cases.push_back({{"--dump-state", "/dev/full"}, "[client] cannot write"});

  for (auto& [arguments, complaint] : cases) {
    arguments.insert(arguments.end(), {"--headless", "--run-for-ms", "300"});
    const ClientRun run = run_client(home, arguments);
    EXPECT_EQ(run.exit_code, 1) << complaint;
    EXPECT_THAT(run.err, HasSubstr(complaint));
  }
}

TEST(Program, BrokenUserFilesAreReportedAndLeftAlone) {
  const TempFolder home;
  home.write(kUserFolder / "settings.json", R"({"volume":"loud"})");
  home.write(kUserFolder / "controls.json", "{{");
  const ClientRun run = run_client(home, {"--headless", "--thin", "--run-for-ms", "256"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err,
              AllOf(testing::ContainsRegex(R"(\[settings\] .*settings.json is not readable \(.+\); using defaults)"),
                    testing::ContainsRegex(R"(\[bindings\] .*controls.json is not readable)")));
  EXPECT_EQ(home.read(kUserFolder / "controls.json"), "{{");

  Value line = dump_lines(run.out).at(0);
  EXPECT_EQ(line["scene"], "Lobby");
  EXPECT_EQ(line["status"], "Select mode");
  EXPECT_EQ(line["frameSource"], "thin");
  EXPECT_TRUE(line.at("frame").is_null());
}

TEST(WindowProgram, OpensPlaysTakesScreenshotsAndCloses) {
  const TempFolder home;
  home.write("quit.json", R"({"actions":[{"at_ms":700,"type":"quit"}]})");
  const ClientRun run = run_client(home, {"--practice", "--render3d", "off", "--mute", "--script", "quit.json",
                                          "--dump-state", "dump.jsonl", "--screenshot-every-ms", "400"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err,
              AllOf(HasSubstr("[client] graphics="), HasSubstr("[audio] --mute: audio device not initialized")));
  EXPECT_THAT(home.read("shot-1.png"), StartsWith("\x89PNG"));
  Value line = dump_lines(home.read("dump.jsonl")).at(0);
  EXPECT_GT(line["wallMs"], 0);
  EXPECT_GT(line["frame"]["tick"], 0);
}

}  // namespace
}  // namespace client::test
