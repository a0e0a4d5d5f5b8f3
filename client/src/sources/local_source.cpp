#include "client/src/sources/local_source.hpp"

#include "game/src/netcode/presses.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/deployment.hpp"
#include "game/src/simulation/queries.hpp"
#include "protocol/src/frame_builder.hpp"

namespace client {
namespace {

namespace sim = game::simulation;

constexpr std::uint64_t kRefillIntervalTicks = 125;
constexpr double kLongestBacklogMs = 8 * sim::kTickMs;

// No node is on, but the sockets are filled: an empty one would switch its special, the gun or the super off.
sim::SkillBuild bare_build() {
  sim::SkillBuild build = sim::skill_tree::default_build();
  build.purchased_nodes.clear();
  return build;
}

}  // namespace

struct LocalFrameSource::Practice {
  sim::GameSimulation simulation;
  protocol::FrameRecorder recorder{};
  std::vector<sim::InputSnapshot> inputs{};  // the player's, once there has been one

  sim::Battle& battle() { return simulation.battle(); }
};

LocalFrameSource::LocalFrameSource(std::string player_id, std::size_t character, PracticeLayout layout)
    : player_id_(std::move(player_id)), character_(character), layout_(layout) {
  start(sim::DummyMode::None, std::nullopt);
}

LocalFrameSource::LocalFrameSource(LocalFrameSource&&) noexcept = default;
LocalFrameSource& LocalFrameSource::operator=(LocalFrameSource&&) noexcept = default;
LocalFrameSource::~LocalFrameSource() = default;

void LocalFrameSource::start(sim::DummyMode dummy_mode, std::optional<sim::SkillBuild> build) {
  sim::BattleConfig config = practice_battle_config(player_id_, character_);
  config.player_party.front().skill_build = std::move(build);
  practice_ = std::make_unique<Practice>(Practice{build_practice_sim(std::move(config), layout_)});
  set_dummy_mode(dummy_mode);
  accumulator_ms_ = 0.0;

  protocol::ServerFrame frame = practice_->recorder.frame(practice_->simulation, protocol::WithArena::Yes);
  arena_ = *std::exchange(frame.arena_state, std::nullopt);
  feed_ = {};
  feed_.publish(std::move(frame));
}

void LocalFrameSource::on_local_input(const sim::InputSnapshot& input) {
  sim::InputSnapshot latest = input;
  latest.player_id = player_id_;
  for (const sim::InputSnapshot& unspent : practice_->inputs) game::netcode::keep_presses(latest, unspent);
  practice_->inputs = {std::move(latest)};
}

void LocalFrameSource::update(double dt_ms) {
  if (paused_) return;
  accumulator_ms_ = sim::bounded(accumulator_ms_ + dt_ms, 0.0, kLongestBacklogMs);
  for (; accumulator_ms_ >= sim::kTickMs; accumulator_ms_ -= sim::kTickMs) tick();
}

void LocalFrameSource::tick() {
  auto& [simulation, recorder, inputs] = *practice_;
  recorder.tick(simulation, inputs);
  for (sim::InputSnapshot& input : inputs) input = game::netcode::without_presses(std::move(input));

  sim::ProjectionState* body = deployed_body(simulation.battle(), player_id_);
  if (body && simulation.state().frame_number % kRefillIntervalTicks == 0) {
    body->hp = body->max_hp;
    body->ether = body->max_ether;
  }
  feed_.publish(recorder.frame(simulation));
}

void LocalFrameSource::set_paused(bool paused) {
  paused_ = paused;
  if (!paused) accumulator_ms_ = 0.0;
}

void LocalFrameSource::practice_reset() {
  const sim::SkillBuild* build = skill_build();
  start(dummy_mode(), build ? std::optional(*build) : std::nullopt);
}

sim::DummyMode LocalFrameSource::dummy_mode() const { return practice_->battle().dummy_mode; }
void LocalFrameSource::set_dummy_mode(sim::DummyMode mode) { practice_->battle().dummy_mode = mode; }
void LocalFrameSource::fill_meters() { debug_fill_meters(practice_->battle(), player_id_); }
void LocalFrameSource::break_vampire_form() { debug_break_vampire_form(practice_->battle(), player_id_); }

const sim::SkillBuild* LocalFrameSource::skill_build() const {
  return get_unit_skill_build(practice_->battle(), player_id_);
}

bool LocalFrameSource::toggle_skill_node(std::string_view node_id) {
  if (!sim::skill_tree::get_node(node_id)) return false;
  sim::SkillBuild build = skill_build() ? *skill_build() : bare_build();
  const bool switched_on = std::erase(build.purchased_nodes, node_id) == 0;
  if (switched_on) build.purchased_nodes.emplace_back(node_id);
  set_unit_skill_build(practice_->battle(), player_id_, std::move(build));
  return switched_on;
}

void LocalFrameSource::reset_skill_build() { set_unit_skill_build(practice_->battle(), player_id_, std::nullopt); }

}  // namespace client
