// Seeds from real play. They are made afresh each time, so they follow the protocol and take no room in the repository.
#include <algorithm>
#include <limits>

#include "client/src/battle_configs.hpp"
#include "client/src/files.hpp"
#include "client/tests/support/campaign_config.hpp"
#include "client/tests/support/game_server.hpp"
#include "fuzz/src/situation.hpp"
#include "fuzz/src/targets.hpp"
#include "game/tests/support/sample_battles.hpp"
#include "protocol/tests/support/full_frame.hpp"

namespace fuzz {
namespace {

using game::json::write;
using game::test::kP1;
using game::test::kP2;
using game::test::Masher;
using game::test::Play;

Inputs files_in(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> paths;
  std::error_code absent;
  for (const auto& entry : std::filesystem::directory_iterator(VESKAR_SOURCE_DIR / folder, absent)) paths.insert(entry);
  Inputs texts;
  for (const std::filesystem::path& path : paths)
    texts.push_back(client::read_file(path, std::numeric_limits<std::size_t>::max()).value());
  return texts;
}

// Tells the moments of a battle that show something that no earlier one did.
class Novelty {
 public:
  bool is_new(std::string_view text) {
    const std::size_t before = seen_.size();
    seen_.merge(words_of(text));
    return seen_.size() > before;
  }

 private:
  std::set<std::string> seen_;
};

// Plays every sample battle, and stops now and then to look.
void watch_sample_battles(const std::function<void(Play&, protocol::FrameRecorder&, Masher&)>& look) {
  constexpr int kTicks = 1500;
  constexpr int kTicksBetweenLooks = 10;
  for (Play& play : game::test::sample_battles()) {
    protocol::FrameRecorder recorder;
    Masher masher(play.battle().config.rng_seed);
    for (int tick = 0; tick < kTicks; ++tick) {
      game::test::keep_fight_going(play.battle());
      recorder.tick(play.sim(), masher.inputs_with_requests(play.battle()));
      if (tick % kTicksBetweenLooks == 0) look(play, recorder, masher);
    }
  }
}

Situation varied_situation(std::size_t number) {
  constexpr auto kViews = game::json::enum_values<client::Render3d>();
  return {.view = kViews[number % kViews.size()], .in_run = number % 2 == 0, .monkey = static_cast<int>(number)};
}

// The targets play as kP1.
std::string with_own_id(std::string text, std::string_view id) {
  const std::string quoted = fmt::format("\"{}\"", id);
  for (std::size_t at = 0; (at = text.find(quoted, at)) != std::string::npos; ++at)
    text.replace(at + 1, id.size(), kP1);
  return text;
}

// What the first player hears of a few ticks, with a whole state in the middle.
std::string hosted_play(const game::types::BattleConfig& config, const Situation& situation) {
  client::test::HostedBattle battle(config, {.input_timing = client::test::InputTiming::OnArrival});
  Masher masher(situation.monkey);
  std::string heard = write(situation) + '\n' + to_json(battle.start_message());
  for (int tick = 0; tick < 4; ++tick) {
    for (const auto& input : masher.inputs_with_requests(battle.battle())) {
      battle.receive(input.player_id, {.input = input});
    }
    const std::vector<protocol::ServerMessage> messages = battle.tick();
    heard += '\n' + to_json(messages.front());
    if (tick == 1) heard += '\n' + to_json(battle.sync_message());
    if (tick == 2) heard += '\n' + to_json(messages.back());
  }
  return heard;
}

// What the first player hears from the making of a campaign's game to its placement phase.
std::string hosted_placement() {
  namespace ask = protocol::client_msg;
  std::string heard = write(Situation{.scene = FirstScene::Lobby, .mode = client::RoomMode::Campaign1v1});
  client::test::GameServer server([&](const std::string& player, const std::string& text) {
    if (player == kP1) heard += '\n' + text;
  });
  const auto request = [&](const std::string& id, const protocol::ClientMessage& message) {
    server.receive(id, to_json(message));
  };
  request(kP1, ask::CreateGame{"room", 2});
  request(kP2, ask::JoinGame{"room"});
  request(kP1, ask::GrantSkillpoints{5});
  request(kP1, ask::InitPvpMatch{.wins_needed = 2});
  request(kP1, ask::GetSkillState{});
  request(kP2, ask::PlacementReady{});
  return heard;
}

}  // namespace

Inputs played_messages() {
  Inputs seeds{hosted_placement()};
  for (std::size_t character = 0; character < 9; character += 2) {
    seeds.push_back(
        hosted_play(client::make_classic_config(kP1, kP2, character, character + 1), varied_situation(character)));
  }
  const auto campaign = client::test::make_campaign_config({client::make_unit_for_char(kP1, "", 0)},
                                                           {client::make_unit_for_char(kP2, "", 1)});
  seeds.push_back(hosted_play(campaign, {}));
  seeds.push_back(hosted_play(campaign, {.scene = FirstScene::Lobby, .in_run = true, .predicts = false}));
  return seeds;
}

Inputs played_states() {
  Inputs seeds;
  Novelty novelty;
  watch_sample_battles([&](Play& play, protocol::FrameRecorder&, Masher masher) {
    const std::string state = game::test::state_text(play.sim().save_state());
    if (!novelty.is_new(state)) return;
    game::types::BattleConfig config = play.battle().config;
    config.player_party.clear();
    for (const auto& [id, unit] : play.battle().unit_configs) config.player_party.push_back(unit);
    std::string& seed = seeds.emplace_back(write(config) + '\n' + state);
    for (const auto& input : masher.inputs_with_requests(play.battle())) seed += '\n' + write(input);
  });
  return seeds;
}

Inputs played_frames() {
  Inputs seeds;
  for (const char* own_id : {"ann", "bob"}) {
    const std::string frame = with_own_id(protocol::test::full_frame_text(), own_id);
    seeds.push_back(write(varied_situation(seeds.size())) + '\n' + frame);
  }
  Novelty novelty;
  std::string previous;
  watch_sample_battles([&](Play& play, protocol::FrameRecorder& recorder, Masher&) {
    std::string frame = with_own_id(protocol::to_json(recorder.frame(play.sim(), protocol::WithArena::Yes)),
                                    play.battle().roster.front().id);
    if (!previous.empty() && novelty.is_new(frame)) {
      seeds.push_back(fmt::format("{}\n{}\n{}", write(varied_situation(seeds.size())), previous, frame));
    }
    previous = std::move(frame);
  });
  return seeds;
}

Inputs example_scripts() { return files_in("examples"); }

Inputs Target::corpus() const { return files_in(std::filesystem::path("fuzz/corpus") / name); }

Inputs Target::seeds() const {
  Inputs all = corpus();
  if (make_seeds) std::ranges::move(make_seeds(), std::back_inserter(all));
  return all;
}

std::set<std::string> words_of(std::string_view text) {
  const auto is_letter = [](char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::set<std::string_view> words;
  for (auto at = text.begin(); (at = std::find_if(at, text.end(), is_letter)) != text.end();) {
    const auto begin = std::exchange(at, std::find_if_not(at, text.end(), is_letter));
    words.emplace(begin, at);
  }
  return {words.begin(), words.end()};
}

}  // namespace fuzz
