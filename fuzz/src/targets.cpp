#include "fuzz/src/targets.hpp"

#include <stdexcept>

#include "client/src/app/state_dump.hpp"
#include "client/src/gfx/atlas.hpp"
#include "client/src/gfx/catalog.hpp"
#include "client/src/input/devices.hpp"
#include "client/src/input/script.hpp"
#include "client/src/sources/battle_setup.hpp"
#include "client/tests/support/monkey.hpp"
#include "client/tests/support/temp_folder.hpp"
#include "fuzz/src/situation.hpp"
#include "game/src/types/sim_state_json.hpp"
#include "game/tests/support/random_play.hpp"
#include "protocol/src/frame_builder.hpp"

namespace fuzz {
namespace {

using namespace client;
using game::types::InputSnapshot;
using game::utils::kTickMs;
namespace json = game::json;

class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  bool empty() const { return rest_.empty(); }
  std::string_view take() {
    const std::string_view line = rest_.substr(0, rest_.find('\n'));
    rest_.remove_prefix(std::min(line.size() + 1, rest_.size()));
    return line;
  }
  template <class Record>
  std::expected<Record, json::Error> take_as() {
    return json::read<Record>(take(), json::Origin::Inbound);
  }

 private:
  std::string_view rest_;
};

// No address, so that whatever tries to connect fails at once.
Options offline() { return {.online = {.server = ""}}; }

// The application without a window, with a monkey at its controls.
class Session {
 public:
  explicit Session(const Situation& situation)
      : app(options_for(situation), game::test::kP1, {}), monkey_(situation.monkey) {
    Shared& shared = app.shared();
    shared.room.is_host = situation.is_host;
    shared.room.mode = situation.mode;
    if (situation.in_run) shared.campaign_run = CampaignRun{.rounds = 3};
    switch (situation.scene) {
      case FirstScene::Lobby: app.switch_to(scenes::make_lobby()); break;
      case FirstScene::SkillTree: app.switch_to(scenes::make_lobby(scenes::LobbyEntry::SkillTree)); break;
      case FirstScene::CharSelect: app.switch_to(scenes::make_char_select(scenes::Selection::Room)); break;
      case FirstScene::Battle: app.switch_to(scenes::make_battle()); break;
    }
  }

  void update(double dt_ms = kTickMs) { app.update(monkey_.next(), {}, dt_ms); }
  // Lets short and long timers run out.
  void finish() {
    for (const double dt_ms : {5.0, kTickMs, 100.0, 4000.0}) update(dt_ms);
    observe(app);
  }

  App app;

 private:
  static Options options_for(const Situation& situation) {
    Options options = offline();
    options.online.predict = situation.predicts;
    options.render3d = situation.view;
    return options;
  }

  test::Monkey monkey_;
};

template <class Message>
bool deliver(App& app, std::string_view text) {
  auto message = protocol::from_json<Message>(text);
  if (message) app.receive(std::move(*message));
  return message.has_value();
}

template <class Stored>
void check_that_it_is_saved_as_it_is(const Stored& stored, const UserFiles& files) {
  if (!stored.save(files) || Stored::load(files) != stored) throw std::logic_error("a saved file came back changed");
}

}  // namespace

Verdict run_messages(std::string_view input) {
  Lines lines(input);
  const auto situation = lines.take_as<Situation>();
  Verdict verdict{situation.has_value()};
  Session session(situation.value_or(Situation{}));
  while (!lines.empty()) {
    const std::string_view text = lines.take();
    const bool from_signaling = deliver<protocol::SignalingServerMessage>(session.app, text);
    if (!deliver<protocol::ServerMessage>(session.app, text) && !from_signaling) verdict = Verdict::Refused;
    session.update();
  }
  session.finish();
  return verdict;
}

Verdict run_state(std::string_view input) {
  constexpr int kTicks = 24;
  Lines lines(input);
  const auto config = lines.take_as<game::types::BattleConfig>();
  const auto state = lines.take_as<game::types::GameSimulationState>();
  if (!config || !state) return Verdict::Refused;

  game::simulation::GameSimulation simulation = set_up_battle(*config);
  simulation.load_state(*state);
  protocol::FrameRecorder recorder;
  recorder.frame(simulation, protocol::WithArena::Yes);
  game::test::Masher masher(config->rng_seed);
  for (int tick = 0; tick < kTicks; ++tick) {
    std::vector<InputSnapshot> inputs = masher.inputs(simulation.battle());
    if (const auto given = lines.take_as<InputSnapshot>()) {
      std::erase_if(inputs, [&](const InputSnapshot& mashed) { return mashed.player_id == given->player_id; });
      inputs.push_back(*given);
    }
    recorder.tick(simulation, inputs);
    if (tick % 8 == 0) recorder.frame(simulation);
  }
  simulation.load_state(simulation.save_state());
  protocol::to_json(recorder.frame(simulation));
  return Verdict::Read;
}

Verdict run_frame(std::string_view input) {
  Lines lines(input);
  Situation situation = lines.take_as<Situation>().value_or(Situation{});
  situation.scene = FirstScene::Battle;
  Session session(situation);
  Verdict verdict = Verdict::Read;
  while (!lines.empty()) {
    const std::string message = fmt::format(R"({{"type":"frame","data":{}}})", lines.take());
    if (!deliver<protocol::ServerMessage>(session.app, message)) verdict = Verdict::Refused;
    session.update(kTickMs / 2.0);  // between two frames, where the thin source interpolates
    session.update();
  }
  session.finish();
  return verdict;
}

Verdict run_script(std::string_view input) {
  // Script time runs much faster than the battle, to get through a long script in few ticks.
  constexpr int kUpdates = 40;
  constexpr double kScriptMsPerUpdate = 150.0;
  const auto script = ScriptInput::parse(input);
  if (!script) return Verdict::Refused;

  for (const bool in_practice : {false, true}) {
    Options options = offline();
    if (in_practice) options.practice = PracticeLayout::OpenArena;
    App app(options, game::test::kP1, {});
    if (!in_practice) app.switch_to(scenes::make_lobby());
    ScriptInput playing = *script;
    for (int update = 0; update < kUpdates; ++update) {
      ScriptFrame frame = playing.advance_to(update * kScriptMsPerUpdate);
      app.update(InputFrame{frame.input}, std::move(frame.actions), kTickMs);
    }
    observe(app);
  }
  return Verdict::Read;
}

Verdict run_user_files(std::string_view input) {
  static const test::TempFolder folder;
  // An unreadable file is kept beside at its first save: each run starts from an empty folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
  Lines lines(input);
  folder.write("settings.json", lines.take());
  folder.write("controls.json", lines.take());
  const UserFiles files(folder.path());
  App app(offline(), game::test::kP1, files);
  const Shared& shared = app.shared();

  DeviceState devices;
  for (const bindings::Action action : bindings::kActions) {
    shared.bindings.describe(action);
    std::ranges::copy(shared.bindings.inputs(action), std::back_inserter(devices.down));
  }
  devices.pressed = devices.down;
  app.update(LiveInput().sample(devices, shared.bindings), {}, kTickMs);

  check_that_it_is_saved_as_it_is(shared.settings, files);
  check_that_it_is_saved_as_it_is(shared.bindings, files);
  return Verdict{shared.settings != Settings{} && shared.bindings != Bindings{}};
}

Verdict run_atlas(std::string_view input) {
  auto table = gfx::AtlasTable::parse(input);
  if (!table) return Verdict::Refused;

  // The upper half is one flat colour, as a placeholder is.
  constexpr int kSide = 16;
  std::vector<Color> pixels(kSide * kSide / 2, Color{0, 0, 0, 255});
  for (unsigned char shade = 0; pixels.size() < kSide * kSide; ++shade) pixels.push_back({shade, 0, 0, shade});
  gfx::drop_placeholders(table->frames, {pixels.data(), kSide, kSide, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8});

  gfx::Catalog catalog;
  for (const auto& [name, rect] : table->frames) catalog.add_frame("atlas", name);
  for (const auto& [name, rect] : table->frames) {
    const auto parts = gfx::split_frame_name(name);
    if (!parts) continue;
    const std::uint64_t count = catalog.find(parts->animation)->frames;
    if (catalog.frame_at_time(parts->animation, rect.x) >= count ||
        catalog.frame_at_progress(parts->animation, rect.y) >= count) {
      throw std::logic_error("an animation ran past its last frame");
    }
  }
  return Verdict::Read;
}

}  // namespace fuzz
