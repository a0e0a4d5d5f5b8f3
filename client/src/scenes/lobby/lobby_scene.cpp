#include "client/src/scenes/lobby/lobby_scene.hpp"

#include "client/src/campaign_launch.hpp"
#include "client/src/scenes/lobby/update.hpp"

namespace client::scenes::lobby {
namespace {

// Without a game room the message waits, and one is opened for it.
void send_skill_message(LobbyScene& scene, Shared& shared, protocol::ClientMessage message) {
  if (shared.room.game_room_ready) return shared.send(message);
  scene.waiting.messages.push_back(std::move(message));
  if (scene.waiting.skill_session || !shared.begin_campaign_online()) return;
  scene.waiting.skill_session = true;
  scene.state = LobbyState::GameConnecting;
}

NextScene apply_action(LobbyScene& scene, Shared& shared, const AppAction& request) {
  if (const auto* select = request.as<action::CampaignSelect>()) {
    return make_char_select(select->kind == CampaignKind::Run ? Selection::CampaignRun : Selection::CampaignBattle);
  }
  if (const auto* create = request.as<action::CreateRoom>()) {
    create_room(scene, shared, *create);
  } else if (request.is<action::JoinFirstRoom>()) {
    browse_rooms(scene, shared, Joining::FirstRoom);
  } else if (const auto* join = request.as<action::JoinByCode>()) {
    join_room(scene, shared, join->code);
  } else if (request.is<action::PracticeOnlineStart>() && shared.begin_practice_online()) {
    scene.waiting.practice = true;
    scene.state = LobbyState::GameConnecting;
  } else if (const auto* battle = request.as<action::CampaignBattle>()) {
    start_campaign_online(scene, shared, campaign_run_for(shared, 1, battle->options));
  } else if (const auto* run = request.as<action::CampaignRunStart>()) {
    start_campaign_online(scene, shared,
                          campaign_run_for(shared, run->rounds.value_or(kRunRounds), run->options, run->placement));
  } else if (request.is<action::CampaignNextRound>()) {
    shared.send_campaign_round();
  } else if (request.is<action::OpenSettings>()) {
    open_settings(scene);
  } else if (std::optional<protocol::ClientMessage> message = request.skill_message()) {
    send_skill_message(scene, shared, std::move(*message));
  }
  return nullptr;
}

// A held key steps once.
int step_of(double before, double now) {
  const auto side = [](double axis) { return (axis > 0.5) - (axis < -0.5); };
  return side(now) == side(before) ? 0 : side(now);
}

Navigation follow_input(LobbyScene& scene, const InputFrame& input) {
  Navigation navigation{.down = step_of(scene.move.y, input.move.y), .right = step_of(scene.move.x, input.move.x)};
  if (input.mouse != scene.mouse) navigation.mouse_moved_to = input.mouse;
  scene.mouse = input.mouse;
  scene.move = input.move;
  return navigation;
}

void click_page(LobbyScene& scene, Shared& shared, Vec2 mouse) {
  using enum LobbyState;
  if (scene.state == SignalWaiting || scene.state == GameConnecting) return;
  if (scene.state == Menu) return click_menu(scene.menu, shared, mouse);

  if (kBackButton.contains(mouse)) {
    if (scene.state == SkillTree) abandon_campaign_run(shared);
    scene.state = Menu;
  }
  switch (scene.state) {
    case Browsing: return click_room_list(scene, shared, mouse);
    case SkillTree: return click_skill_page(scene, shared, mouse);
    case Controls: return click_controls(scene.controls, shared, mouse);
    case Settings: return click_settings(scene, shared, mouse);
    default: return;
  }
}

bool is_waiting(LobbyState state) { return state == LobbyState::SignalWaiting || state == LobbyState::GameConnecting; }

bool any_opening(Shared& shared) {
  return (shared.signal && shared.signal->opening()) || (shared.game && shared.game->opening());
}

void follow_opening(LobbyScene& scene, Shared& shared) {
  if (!scene.opened_from || any_opening(shared)) return;
  // A connection that could not be opened has already taken the other one with it.
  if (!shared.signal && !shared.game) scene.state = *scene.opened_from;
  scene.opened_from.reset();
}

}  // namespace

void start_campaign_online(LobbyScene& scene, Shared& shared, CampaignRun run) {
  if (launch_campaign(shared, std::move(run)) && !shared.room.game_room_ready) scene.state = LobbyState::GameConnecting;
}

bool LobbyScene::is_stranded(const Shared& shared) const {
  if (state == LobbyState::SignalWaiting) return error || !shared.signal;
  return state == LobbyState::GameConnecting && (error || !shared.game);
}

NextScene LobbyScene::update(Shared& shared, SceneFrame& frame) {
  follow_opening(*this, shared);
  const bool had_signal = shared.signal.has_value();
  const bool had_game = shared.game.has_value();
  const LobbyState before = state;
  NextScene next = step(shared, frame);
  const bool opened = (!had_signal && shared.signal) || (!had_game && shared.game);
  if (!next && opened) opened_from = is_waiting(before) ? LobbyState::Menu : before;
  return next;
}

NextScene LobbyScene::step(Shared& shared, SceneFrame& frame) {
  const InputFrame& input = frame.input;
  for (const AppAction& request : frame.actions) {
    if (NextScene next = apply_action(*this, shared, request)) return next;
  }

  const Navigation navigation = follow_input(*this, input);
  if (state == LobbyState::SkillTree) {
    pan_skill_tree(skills, input.move, frame.dt);
  } else if (state == LobbyState::Settings) {
    steer_settings(*this, shared, input, navigation);
  } else if (state == LobbyState::Menu) {
    if (NextScene next = steer_menu(*this, shared, input, navigation)) return next;
  } else if (state == LobbyState::Controls && controls.capturing_since) {
    capture_binding(controls, shared, input);
    return nullptr;
  } else if (is_stranded(shared) && input.clicked(kBackButton)) {
    shared.exit_to_lobby();
    return make_lobby();
  }

  if (input.clicked(kScreen)) click_page(*this, shared, input.mouse);
  if (state == LobbyState::JoinEntry) type_room_code(*this, shared, input);
  if (state == LobbyState::SkillTree) run_upgrade_timer(shared);
  run_room_timers(*this, shared);
  return handle_messages(*this, shared, frame);
}

game::json::Value LobbyScene::observable() const {
  using game::json::Value;
  constexpr std::array kModeNames{"Classic", "Campaign1v1", "Campaign2v2"};
  Value codes = Value::array();
  for (const protocol::RoomListEntry& room : browser.rooms) codes.push_back(room.code);
  return {{"error", or_null(error)},
          {"lobbyState", game::json::name_of(state)},
          {"mode", kModeNames[std::to_underlying(menu.mode)]},
          {"multiplayerOpen", menu.multiplayer_open},
          {"practiceOnline", menu.practice_online},
          {"rooms", codes},
          {"skillBuild", skills.build ? game::json::to_value(*skills.build) : Value()},
          {"skillError", or_null(skills.error)},
          {"skillPoints", skills.points}};
}

}  // namespace client::scenes::lobby

client::scenes::NextScene client::scenes::make_lobby(LobbyEntry entry) {
  auto scene = std::make_unique<lobby::LobbyScene>();
  if (entry == LobbyEntry::SkillTree) scene->state = lobby::LobbyState::SkillTree;
  return scene;
}
