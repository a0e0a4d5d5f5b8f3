// The real program, from its command line to its exit code.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <limits>

#include <fmt/format.h>

#include "client/src/app/options.hpp"
#include "client/src/input/script.hpp"
#include "client/tests/support/client_process.hpp"
#include "protocol/src/server.hpp"
#include "protocol/src/signaling.hpp"

namespace client::test {
namespace {

using game::json::Value;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;
using Arguments = std::vector<std::string>;

// Far more than any run of these needs to start, for those that would hang.
constexpr std::chrono::seconds kLongestStart{60};

const std::filesystem::path kExamples = std::filesystem::path(VESKAR_SOURCE_DIR) / "examples";

// Where the dump begins in a file that standard error shares: after the lines said before its first.
std::size_t dump_start(std::string_view text) { return text.starts_with('{') ? 0 : text.find("\n{") + 1; }

// The player's id holds the process id, so it differs from run to run. It is read from the first line of the dump.
std::string with_anonymous_player(std::string text) {
  const std::size_t start = dump_start(text);
  const std::string id = dump_lines(text.substr(start, text.find('\n', start) + 1 - start)).at(0)["playerId"];
  for (std::size_t at = text.find(id); at != std::string::npos; at = text.find(id)) text.replace(at, id.size(), "me");
  return text;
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

// The chain is the first test's. The others play at once.
TEST(Program, EveryExampleDoesWhatItsNameSays) {
  const TempFolder home;
  const auto play = [&](const char* example) {
    return std::make_unique<ClientProcess>(home,
                                           Arguments{"--practice", "--headless", "--script", kExamples / example});
  };
  const auto lines_of = [](std::unique_ptr<ClientProcess>& process) {
    const ClientRun run = process->wait();
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return dump_lines(run.out);
  };
  auto specials = play("maid_specials.json");
  auto blocking = play("blocking_dummy.json");
  auto sniper = play("heiress_sniper.json");

  // Space and a slot: the three specials, one after another, then the super.
  std::vector<std::string> slots;
  bool super_shown = false;
  for (Value& line : lines_of(specials)) {
    for (const auto& [unit, special] : line["frame"]["activeSpecials"].items()) {
      const std::string slot = special["slot"];
      if (slots.empty() || slots.back() != slot) slots.push_back(slot);
    }
    super_shown |= line["sceneDetail"]["superCutin"] == "operator";
  }
  EXPECT_THAT(slots, testing::ElementsAre("A", "B", "C"));
  EXPECT_TRUE(super_shown);

  // The first blow meets a guard and is not counted; once the dummy stops blocking, the second is.
  const std::vector<Value> guarded = lines_of(blocking);
  const auto at = [](const std::vector<Value>& lines, double ms) {
    return *std::ranges::find_if(lines, [&](const Value& line) { return line["tMs"] >= ms; });
  };
  EXPECT_EQ(at(guarded, 6400)["frame"]["units"][0]["unitClass"], "fighter");
  EXPECT_GT(at(guarded, 6400)["frame"]["fighters"][0]["x"], 400) << "pushed back all the same";
  EXPECT_EQ(at(guarded, 6400)["sceneDetail"]["comboHits"], 0);
  EXPECT_EQ(guarded.back()["sceneDetail"]["comboHits"], 1);

  // Shift held aims; letting go fires one shot, which hurts the dummy.
  int shots_before_release = 0;
  int shots_after = 0;
  bool hurt = false;
  for (Value& line : lines_of(sniper)) {
    const Value& dummy = line["frame"]["fighters"][0];
    for (const Value& shot : line["frame"]["friendlyProjectiles"]) {
      (line["tMs"] < 6300 ? shots_before_release : shots_after) += shot["kind"] == "sniper" ? 1 : 0;
    }
    hurt |= dummy["hp"] < dummy["maxHp"];
  }
  EXPECT_EQ(shots_before_release, 0);
  EXPECT_GT(shots_after, 0);
  EXPECT_TRUE(hurt);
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
  const std::string kServer = "--server takes a ws:// or wss:// address of a host, with a port and a path if need be";
  const std::string kName = R"(--name takes a name with at most 8166 ASCII letters, digits, "-" and "_")";
  const std::string kTooLong(9000, 'n');
  // Two letters, a letter of two bytes, a blank and 8,167 letters: 8,172 bytes of which 8,169 would be kept. Its first
  // 32 characters are its first 33 bytes.
  const std::string kTooLongAfterSigns = "Zo\xc3\xab " + std::string(8167, 'n');
  // A bad or missing value is named first, with what its flag takes; a call for help or an unknown flag gets the usage
  // alone.
  const std::vector<std::pair<Arguments, std::string>> cases{
      {{"--help"}, ""},
      {{"-h", "--headless"}, ""},
      {{"--nonsense"}, ""},
      {{"--headless", "--script"}, "--script takes a file path"},
      {{"--server"}, kServer},
      {{"--server", "http://x"},
       fmt::format(R"({}, not "http://x": the address must begin with ws:// or wss://)", kServer)},
      {{"--server", "ws://"}, fmt::format(R"({}, not "ws://": the address names no host)", kServer)},
      {{"--server", "ws://[::1"},
       fmt::format(R"({}, not "ws://[::1": the address opens a bracket that it does not close)", kServer)},
      {{"--server", "ws://h:0"}, fmt::format(R"({}, not "ws://h:0": the address has no valid port)", kServer)},
      {{"--server", "ws://h /x"},
       fmt::format(R"({}, not "ws://h /x": the address holds a blank or a control character)", kServer)},
      // The connections add their own path and query; a fragment and user info are never sent.
      {{"--server", "ws://h:1?x=1"}, fmt::format(R"({}, not "ws://h:1?x=1": the address holds a query)", kServer)},
      {{"--server", "ws://h:1/x?"}, fmt::format(R"({}, not "ws://h:1/x?": the address holds a query)", kServer)},
      {{"--server", "ws://h:1/#frag"},
       fmt::format(R"({}, not "ws://h:1/#frag": the address holds a fragment)", kServer)},
      {{"--server", "ws://h#frag"}, fmt::format(R"({}, not "ws://h#frag": the address holds a fragment)", kServer)},
      {{"--server", "ws://a@h:1"}, fmt::format(R"({}, not "ws://a@h:1": the address holds user info)", kServer)},
      // One longer than a line is told by its length and its first 32 characters, and controls are shown escaped.
      {{"--server", "ws://h:1/?" + std::string(9000, 'q')},
       fmt::format(R"({}, not one of 9010 bytes: "ws://h:1/?{}...": the address holds a query)", kServer,
                   std::string(22, 'q'))},
      {{"--server", "ws://h\x1b[2J"},
       fmt::format(R"({}, not "ws://h\u{{1b}}[2J": the address holds a blank or a control character)", kServer)},
      {{"--name"}, kName},
      // A refused name is told by its first 32 characters and its length.
      {{"--name", kTooLong},
       fmt::format(R"({}, not one of 9000 bytes with 9000 of them: "{}...")", kName, std::string(32, 'n'))},
      {{"--name", kTooLongAfterSigns},
       fmt::format(R"({}, not one of 8172 bytes with 8169 of them: "{}...")", kName, kTooLongAfterSigns.substr(0, 33))},
      {{"--name", "\x1b[2J" + std::string(8167, 'n')},
       fmt::format(R"({}, not one of 8171 bytes with 8169 of them: "\u{{1b}}[2J{}...")", kName, std::string(28, 'n'))},
      {{"--dump-state"}, "--dump-state takes a regular file or a new one"},
      // A pipe would hold the dump until something read it, and a device or a folder is no dump.
      {{"--headless", "--dump-state", "pipe"}, R"(--dump-state takes a regular file or a new one, not "pipe")"},
      {{"--dump-state", "/dev/null"}, R"(--dump-state takes a regular file or a new one, not "/dev/null")"},
      {{"--dump-state", "."}, R"(--dump-state takes a regular file or a new one, not ".")"},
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
      {{"--volume", "\t\x1b[2J"}, R"(--volume takes a number from 0 to 100, not "\t\u{1b}[2J")"},
      {{"--volume", "50", "--volume"}, "--volume takes a number from 0 to 100"}};
  ASSERT_EQ(mkfifo((home.path() / "pipe").c_str(), S_IRUSR | S_IWUSR), 0);
  for (const auto& [bad, complaint] : cases) {
    const ClientRun run = ClientProcess(home, bad).wait_at_most(kLongestStart);
    EXPECT_EQ(run.exit_code, 2) << bad.front();
    const std::string expected = complaint.empty() ? kUsage : fmt::format("[client] {}\n{}", complaint, kUsage);
    EXPECT_THAT(run.err, StartsWith(expected));
  }
}

TEST(Program, TheServerIsEitherKindOfWebSocketAddress) {
  for (const std::string_view address :
       {"ws://127.0.0.1:9000", "wss://play.test/", "ws://[::1]:9000", "ws://localhost:8080",
        "wss://[2001:db8::7]:65535/x", "ws://h:1/a/b/", "WS://h:1", "Wss://h:1/x"}) {
    const std::string_view arguments[] = {"--server", address};
    const auto options = parse_options(arguments);
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->online.server, address);
  }
}

// The player id is the cleaned name, "-", the process id, "-" and the time; a solo room's code is "campaign-" or
// "practice-" and the id. Both go back to the servers, which read at most 8192 bytes of either, so the longest name
// keeps 8192 - 9 - (1 + 10 + 1 + 5) = 8166 characters, for the largest process id, 2147483647, and a time of 99999.
TEST(Program, ANameIsTakenWhenItsIdAndItsRoomsCodeReadBackWhateverTheProcessAndTime) {
  const std::string longest(8166, 'n');
  const std::pair<std::string, bool> names[] = {
      {"player", true},
      {std::string(100, 'a'), true},
      {longest, true},
      {longest + std::string(3000, ' ') + "/é.~", true},  // the rest is not kept
      {longest + "_", false},
      {"-" + longest, false},
      {std::string(9000, 'n'), false},
  };
  for (const auto& [name, taken] : names) {
    const std::string_view arguments[] = {"--name", name};
    const auto options = parse_options(arguments);
    ASSERT_EQ(options.has_value(), taken) << name.size();
    if (taken) {
      EXPECT_EQ(options->name, name);
    }
  }

  using std::chrono::milliseconds;
  const std::string id = make_player_id(longest + " é", std::numeric_limits<pid_t>::max(), milliseconds(1'799'999));
  EXPECT_EQ(id, longest + "-2147483647-99999");
  const std::string code = std::string(kPracticeRoomPrefix) + id;
  ASSERT_EQ(code.size(), 8192U);
  EXPECT_TRUE(protocol::from_json<protocol::ServerMessage>(
      protocol::to_json(protocol::server_msg::GameCreated{.code = code, .max_players = 2})));
  EXPECT_TRUE(protocol::from_json<protocol::SignalingServerMessage>(
      protocol::to_json(protocol::signal_reply::AllReady{{"bob", id}})));
  EXPECT_EQ(make_player_id("A b/é_1", 42, milliseconds(1'700'000'012'345)), "Ab_1-42-12345");
  EXPECT_EQ(make_player_id("", 7, milliseconds(-5)), "-7-0");
}

TEST(Program, WhatCannotBeReadOrWrittenGivesItsReasonAndExitCode1) {
  const TempFolder home;
  home.write("cut.json", R"({"actions":[)");
  home.write("dance.json", R"({"actions":[{"at_ms":0,"type":"dance"}]})");
  // A whole script, were it not one byte too long.
  home.write("long.json", R"({"actions":[]})" + std::string(kMostScriptBytes - 13, ' '));
  ASSERT_EQ(mkfifo((home.path() / "pipe.json").c_str(), S_IRUSR | S_IWUSR), 0);
  std::vector<std::pair<Arguments, std::string>> cases{
      {{"--script", "missing.json"}, "[client] script missing.json: No such file"},
      {{"--script", "."}, "[client] script .: Is a directory"},
      {{"--script", "cut.json"}, "[client] script cut.json: "},
      {{"--script", "dance.json"}, "[client] script dance.json: action 1"},
      {{"--script", "/dev/zero"}, "[client] script /dev/zero: not a regular file\n"},
      {{"--script", "pipe.json"}, "[client] script pipe.json: not a regular file\n"},
      {{"--script", "long.json"}, "[client] script long.json: larger than 16 MiB\n"},
      {{"--dump-state", "no/folder"}, "[client] cannot open the state dump no/folder"}};
  // A path is shown as a refused value is: its controls escaped, and when it is longer than a line by its length, its
  // first 32 characters and its last 32, so that it neither steers the terminal nor makes a line of thousands.
  const std::string deep = "no/" + std::string(8990, 'd') + "/last.json";
  ASSERT_EQ(deep.size(), 9003U);
  const std::string deep_shown =
      fmt::format(R"(one of 9003 bytes: "no/{}...{}/last.json")", std::string(29, 'd'), std::string(22, 'd'));
  cases.insert(
      cases.end(),
      {{{"--script", "\x1b[2J.json"}, "[client] script \\u{1b}[2J.json: No such file or directory\n"},
       {{"--script", deep}, fmt::format("[client] script {}: File name too long\n", deep_shown)},
       {{"--dump-state", "no/\x1b[2J"}, "[client] cannot open the state dump no/\\u{1b}[2J: No such file"},
       {{"--dump-state", deep}, fmt::format("[client] cannot open the state dump {}: File name", deep_shown)}});

  for (auto& [arguments, complaint] : cases) {
    arguments.insert(arguments.end(), {"--headless", "--run-for-ms", "300"});
    const ClientRun run = ClientProcess(home, arguments).wait_at_most(kLongestStart);
    EXPECT_EQ(run.exit_code, 1) << complaint;
    EXPECT_THAT(run.err, HasSubstr(complaint));
  }
  // So is the path of a script that loads.
  home.write("quiet\x1b[2J.json", R"({"actions":[]})");
  const ClientRun quiet = ClientProcess(home, {"--script", "quiet\x1b[2J.json", "--headless", "--run-for-ms", "100"})
                              .wait_at_most(kLongestStart);
  EXPECT_EQ(quiet.exit_code, 0) << quiet.err;
  EXPECT_THAT(quiet.err, HasSubstr("[script] loaded 0 actions from quiet\\u{1b}[2J.json\n"));
}

// A limit on the size of files plays a full disk: the write that crosses it takes what fits, and the next one fails.
// The program is started as a shell starts it, so the signal of the limit would end it. When standard error shares
// the file of the dump, as with `> out 2>&1`, it shares its position too, and its complaint follows the last whole
// line.
TEST(Program, ADumpThatCannotBeWrittenWholeKeepsItsWholeLinesAndGivesExitCode1) {
  const TempFolder home;
  const Arguments practice{"--practice", "--headless", "--run-for-ms", "1000"};
  Arguments to_file = practice;
  to_file.insert(to_file.end(), {"--dump-state", "dump.jsonl"});
  const ClientRun unlimited = ClientProcess(home, practice, {}, std::nullopt, Streams::Together).wait();
  ASSERT_EQ(unlimited.exit_code, 0);
  const std::string_view said_first = std::string_view(unlimited.out).substr(0, dump_start(unlimited.out));
  const std::string dump = unlimited.out.substr(said_first.size());
  const std::size_t first_end = dump.find('\n') + 1;
  const std::size_t second_end = dump.find('\n', first_end) + 1;
  ASSERT_GT(second_end, first_end + 1000) << "the second line is to be cut far from either end";
  const std::string first_line = with_anonymous_player(dump.substr(0, first_end));
  const std::size_t halfway_through_the_second = (first_end + second_end) / 2;

  const std::string on_file = "[client] cannot write the state dump dump.jsonl: File too large\n";
  const std::string on_output = "[client] cannot write the state dump on standard output: File too large\n";
  const struct {
    std::string_view name;
    Arguments arguments;
    Streams streams;
    std::size_t largest_file;
    std::string kept;  // in the dump's file
    std::string complaint;
  } cases[] = {
      {"to a file", to_file, Streams::Apart, halfway_through_the_second, first_line, on_file},
      {"on standard output", practice, Streams::Apart, halfway_through_the_second, first_line, on_output},
      {"beside standard error", practice, Streams::Together, said_first.size() + halfway_through_the_second,
       fmt::format("{}{}{}", said_first, first_line, on_output), on_output},
  };
  for (const auto& [name, arguments, streams, largest_file, kept, complaint] : cases) {
    const ClientRun run = ClientProcess(home, arguments, {}, largest_file, streams).wait_at_most(kLongestStart);
    EXPECT_EQ(run.exit_code, 1) << name;
    if (streams == Streams::Apart) {
      EXPECT_THAT(run.err, testing::EndsWith(complaint)) << name;
    }
    const std::string file = arguments == to_file ? home.read("dump.jsonl") : run.out;
    EXPECT_EQ(std::ranges::count(file, '\0'), 0) << name << ": the bytes of a hole";
    EXPECT_TRUE(with_anonymous_player(file) == kept)
        << name << ": kept " << file.size() << " bytes, not " << kept.size() << ", and ends with "
        << file.substr(file.rfind('\n', file.size() - 2) + 1);
  }
}

TEST(Program, BrokenUserFilesAreReportedAndLeftAlone) {
  const TempFolder home;
  home.write(kUserFolder / "settings.json", R"({"volume":"loud","theme":"dungeon"})");
  home.write(kUserFolder / "controls.json", "{{");
  const ClientRun run = run_client(home, {"--headless", "--thin", "--run-for-ms", "256"});
  EXPECT_EQ(run.exit_code, 0);
  const std::string folder = (home.path() / kUserFolder).string();
  EXPECT_THAT(run.err, AllOf(HasSubstr("[settings] " + folder +
                                       "/settings.json: what does not read takes its "
                                       "default: \"volume\" (invalid type: string \"loud\", expected f64)\n"),
                             HasSubstr("[bindings] " + folder + "/controls.json is not readable ("),
                             HasSubstr("); using defaults; the next save keeps it as " + folder +
                                       "/controls.unreadable.json\n")));
  EXPECT_EQ(home.read(kUserFolder / "controls.json"), "{{");

  Value line = dump_lines(run.out).at(0);
  EXPECT_EQ(line["scene"], "Lobby");
  EXPECT_EQ(line["status"], "Select mode");
  EXPECT_EQ(line["frameSource"], "thin");
  EXPECT_TRUE(line.at("frame").is_null());
}

TEST(Program, UserFilesThatAreNoFilesGiveTheDefaults) {
  const TempFolder home;
  const std::filesystem::path folder = home.path() / kUserFolder;
  home.write(kUserFolder / "unused", "");
  ASSERT_EQ(mkfifo((folder / "settings.json").c_str(), S_IRUSR | S_IWUSR), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "controls.json");
  const ClientRun run = ClientProcess(home, {"--headless", "--run-for-ms", "256"}).wait_at_most(kLongestStart);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, AllOf(HasSubstr("[settings] " + (folder / "settings.json").string() +
                                       " is not readable (not a regular file); using defaults\n"),
                             HasSubstr("[bindings] " + (folder / "controls.json").string() +
                                       " is not readable (not a regular file); using defaults\n")));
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
