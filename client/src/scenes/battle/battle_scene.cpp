#include "client/src/scenes/battle/battle_scene.hpp"

#include <utility>

#include "client/src/lists.hpp"
#include "client/src/scenes/battle/render/draw_battle.hpp"
#include "client/src/scenes/battle/update.hpp"

namespace client::scenes::battle {
namespace {

using game::utils::kTickMs;

constexpr double kTimelineMs = 4000.0;

void follow_frame(const FrameUpdate& update, std::span<const ServerFrame> skipped_frames) {
  auto& [scene, shared, input, dt, frame, arena] = update;
  if (frame.match_over && shared.campaign_run) shared.campaign_run->finished = true;
  scene.campaign = arena && !items_of(arena->rooms).empty();
  scene.team = unit_team(frame, shared.player_id);

  handle_campaign_controls(update);
  handle_camera_keys(scene.rig, shared, input);
  scene.theme = shared.view.theme;
  update_camera(update);

  for (const ServerFrame& skipped : skipped_frames) process_events(scene, shared, skipped, arena);
  process_events(scene, shared, frame, arena);
  scene.fx.age(dt);
  keep_books(update);
}

void gather_input(BattleScene& scene, const Shared& shared, const PlayInput& input) {
  std::optional<PlayInput>& pending = scene.outgoing.pending_input;
  if (!pending) pending.emplace();
  pending->merge(input);
  if (input.melee && shared.frame_source.local()) scene.timeline.melee_presses.push_back({shared.now, *input.melee});
}

void trim_timeline(PracticeTimeline& timeline, double now) {
  std::erase_if(timeline.melee_presses, [&](const MeleePress& press) { return press.at < now - kTimelineMs; });
  std::erase_if(timeline.swing_starts, [&](double at) { return at < now - kTimelineMs; });
}

// One input for each tick's worth of time, but never two in a frame: a backlog is dropped.
bool send_is_due(Outgoing& outgoing, double dt) {
  outgoing.send_clock += dt;
  if (outgoing.send_clock < kTickMs) return false;
  outgoing.send_clock -= kTickMs;
  if (outgoing.send_clock > kTickMs) outgoing.send_clock = 0.0;
  return true;
}

void send_input(BattleScene& scene, Shared& shared) {
  Outgoing& outgoing = scene.outgoing;
  const std::optional<PlayInput> input = std::exchange(outgoing.pending_input, std::nullopt);
  const ServerFrame* frame = shared.frame_source.current_frame();
  if (!input || scene.pause_menu || (frame && frame->battle_ended)) return;

  auto snapshot = to_snapshot(*input, shared.frame_source.input_frame(), shared.player_id, scene.camera);
  if (scene.tree.open) {  // the button is buying a node
    snapshot.attack_button.reset();
    snapshot.charge_held = false;
  }
  snapshot.buy_item = std::exchange(outgoing.buy_item, std::nullopt);
  snapshot.buy_cancel = std::exchange(outgoing.buy_cancel, false);
  snapshot.respawn_room = std::exchange(outgoing.respawn_room, std::nullopt);
  snapshot.order_cmd = std::exchange(outgoing.order, std::nullopt);

  shared.frame_source.on_local_input(snapshot);
  shared.send(protocol::client_msg::Input{snapshot.frame_number, ++outgoing.input_seq, shared.player_id, snapshot});
}

}  // namespace

NextScene BattleScene::update(Shared& shared, SceneFrame& frame) {
  while (const auto message = frame.server_messages.take()) {
    if (NextScene next = handle_server_message(*this, shared, *message)) return next;
  }

  FrameSource& source = shared.frame_source;
  handle_escape(*this, shared, frame);
  const bool in_sandbox = tree.open && source.local();
  handle_skill_tree(*this, shared, frame.input);
  if (in_sandbox) {
    source.update(frame.dt);
    return nullptr;
  }
  const bool in_pause_menu = pause_menu;  // asked first, so that the click on RESUME is no attack
  if (NextScene next = handle_menu_controls(*this, shared, frame)) return next;

  const std::vector<ServerFrame> skipped_frames = source.take_buffered_frames();
  if (const ServerFrame* current = source.current_frame()) {
    follow_frame({*this, shared, frame.input, frame.dt, *current, source.arena()}, skipped_frames);
  } else {
    fx.age(frame.dt);
  }
  expire_notices(*this, shared);

  if (!in_pause_menu) {
    gather_input(*this, shared, frame.input);
    trim_timeline(timeline, shared.now);
  }
  if (send_is_due(outgoing, frame.dt)) send_input(*this, shared);
  source.update(frame.dt);
  return nullptr;
}

void BattleScene::draw(const Shared& shared) const { draw_battle(*this, shared); }

game::json::Value BattleScene::observable() const {
  using game::json::Value;
  return {
      {"inputSeq", outgoing.input_seq},
      {"banner", or_null(notices.banner)},
      {"matchOver", match.match_over},
      {"pauseMenu", pause_menu},
      {"campaign", campaign},
      {"team", team ? Value(game::json::name_of(*team)) : Value()},
      {"shopOpen", shop.open},
      {"shopHoldDigit", or_null(shop.hold_digit)},
      {"skillTreeOpen", tree.open},
      {"treeHoldNode", or_null(tree.hold_node)},
      {"respawnChoice", or_null(respawn.choice)},
      {"fxCount", fx.effects.size()},
      {"comboHits", combat.combo_hits},
      {"superCutin", notices.super_cutin ? Value(notices.super_cutin->unit_class) : Value()},
      {"roundEndsSeen", match.round_ends_seen},
      {"battleStartsSeen", match.battle_starts_seen},
      {"teamWins", match.team_wins ? Value::array({match.team_wins->a, match.team_wins->b}) : Value()},
  };
}

bool BattleScene::captures_cursor(const Shared& shared) const {
  return shared.view.render3d == Render3d::Tps && !pause_menu && !tree.open && !respawn.open && !match.match_over;
}

}  // namespace client::scenes::battle

client::scenes::NextScene client::scenes::make_battle() { return std::make_unique<battle::BattleScene>(); }
