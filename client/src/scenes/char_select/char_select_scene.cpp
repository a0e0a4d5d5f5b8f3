#include "client/src/scenes/char_select/char_select_scene.hpp"

#include "client/src/campaign_launch.hpp"
#include "client/src/characters.hpp"
#include "client/src/lists.hpp"
#include "client/src/phase_messages.hpp"
#include "client/src/scenes/char_select/layout.hpp"

namespace client::scenes::char_select {
namespace {

namespace msg = protocol::server_msg;

constexpr std::uint32_t kClicksForAlternatePortrait = 7;

// While the player is ready, the pick is locked.
void announce_pick(CharSelectScene& scene, Shared& shared) {
  if (scene.local_ready) {
    shared.character = *scene.last_pick;
  } else if (std::exchange(scene.last_pick, shared.character) != shared.character) {
    shared.send_phase(phase::pick_message(shared.player_id, shared.character));
  }
}

void set_ready(CharSelectScene& scene, Shared& shared) {
  if (std::exchange(scene.local_ready, true)) return;
  shared.send_phase(phase::ready_message(shared.player_id, shared.character));
  scene.last_pick = shared.character;
}

void host_start_campaign(CharSelectScene& scene, Shared& shared) {
  if (!shared.room.is_host || !shared.room.is_full() || std::exchange(scene.sent_start, true)) return;
  shared.start_campaign(shared.room.mode == RoomMode::Campaign2v2 ? TeamSize::Two : TeamSize::One);
}

// What the start button does everywhere but in a campaign room.
NextScene confirm(CharSelectScene& scene, Shared& shared) {
  if (scene.purpose == Selection::OfflinePractice) {
    shared.enter_practice_with();
    return make_battle();
  }
  if (scene.is_classic_room(shared.room)) set_ready(scene, shared);
  if (scene.awaits_server) return nullptr;
  if (scene.purpose == Selection::OnlinePractice) scene.awaits_server = shared.begin_practice_online();
  if (scene.is_campaign()) {
    const std::uint32_t rounds = scene.purpose == Selection::CampaignRun ? kRunRounds : 1;
    scene.awaits_server = launch_campaign(shared, campaign_run_for(shared, rounds));
  }
  return nullptr;
}

void click_portrait(CharSelectScene& scene, Shared& shared) {
  if (characters::roster_entry(shared.character).unit_class != game::types::UnitClass::Assassin) {
    scene.assassin_clicks = 0;
  } else if (++scene.assassin_clicks == kClicksForAlternatePortrait) {
    scene.assassin_clicks = 0;
    shared.alternate_portrait = !shared.alternate_portrait;
  }
}

NextScene click(CharSelectScene& scene, Shared& shared, Vec2 mouse) {
  if (kBackButton.contains(mouse)) {
    if (scene.purpose != Selection::Browse) shared.exit_to_lobby();
    return make_lobby();
  }
  const bool is_locked = scene.local_ready || (scene.is_campaign() && scene.awaits_server);
  if (!is_locked)
    shared.character = index_at(mouse, characters::kRoster.size(), roster_card).value_or(shared.character);
  if (kLargePortrait.contains(mouse)) click_portrait(scene, shared);
  if (!kStartButton.contains(mouse)) return nullptr;
  if (scene.is_campaign_room(shared.room)) host_start_campaign(scene, shared);
  return confirm(scene, shared);
}

void hear_peer(CharSelectScene& scene, Room& room, const phase::Message& message) {
  using enum phase::Kind;
  if (!room.peers.contains(message.from)) return;
  if (message.kind == Unready) scene.remote_ready.erase(message.from);
  if (message.kind == Ready) scene.remote_ready.add(message.from);
  if ((message.kind == Ready || message.kind == Pick) && message.pick) room.picks.insert(message.from, *message.pick);
}

NextScene hear(CharSelectScene& scene, Shared& shared, const protocol::ServerMessage& message) {
  if (const auto* placement = message.as<msg::PlacementStart>()) return make_placement(*placement);
  if (message.is<msg::BattleStart>()) {
    shared.status = "Battle started";
    return make_battle();
  }
  if (const auto* relayed = message.as<msg::PhaseMsg>(); relayed && scene.purpose == Selection::Room) {
    hear_peer(scene, shared.room, phase::read(relayed->data));
  } else if (message.is<msg::GameCreated>() && scene.is_practice() && std::exchange(scene.awaits_server, false)) {
    shared.status = "PRACTICE ONLINE - starting...";
    shared.send_practice_battle();
  } else if (const auto* joined = message.as<msg::GameJoined>()) {
    shared.count_players(*joined);
  } else if (const auto* error = message.as<msg::Error>()) {
    shared.status = error_status(error->message);
  }
  return nullptr;
}

// Nobody is in charge: each player asks for the battle, and all ask for the same one.
void start_when_all_are_ready(CharSelectScene& scene, Shared& shared) {
  const UniqueList<std::string>& peers = shared.room.peers;
  const auto is_ready = [&](const std::string& peer) { return scene.remote_ready.contains(peer); };
  if (!scene.local_ready || scene.sent_start || peers.empty() || !std::ranges::all_of(peers, is_ready)) return;
  scene.sent_start = true;
  shared.send_classic_battle();
  shared.status = "All ready - starting battle...";
}

}  // namespace

NextScene CharSelectScene::update(Shared& shared, SceneFrame& frame) {
  // A connection that could not be opened, or was lost, will bring nothing.
  if (!shared.game) awaits_server = false;
  if (purpose == Selection::Room) announce_pick(*this, shared);
  if (frame.has_action<action::Ready>()) {
    if (NextScene next = confirm(*this, shared)) return next;
  }
  if (frame.input.clicked(kScreen)) {
    if (NextScene next = click(*this, shared, frame.input.mouse)) return next;
  }
  if (purpose == Selection::Browse) return nullptr;

  while (const auto message = frame.server_messages.take()) {
    if (NextScene next = hear(*this, shared, *message)) return next;
  }
  start_when_all_are_ready(*this, shared);
  return nullptr;
}

AwaitedKinds CharSelectScene::awaited() const {
  static constexpr std::string_view kGame[] = {msg::PlacementStart::kTag, msg::BattleStart::kTag, msg::PhaseMsg::kTag,
                                               msg::GameCreated::kTag,    msg::GameJoined::kTag,  msg::Error::kTag};
  if (purpose == Selection::Browse) return {};
  return {.game = kGame};
}

game::json::Value CharSelectScene::observable() const {
  const CampaignKind kind = purpose == Selection::CampaignRun ? CampaignKind::Run : CampaignKind::Single;
  return {{"localReady", local_ready},
          {"remoteReady", std::vector<std::string>(remote_ready.begin(), remote_ready.end())},
          {"sentStart", sent_start},
          {"campaignSelect", is_campaign() ? game::json::Value(game::json::name_of(kind)) : game::json::Value()},
          {"campaignPending", is_campaign() && awaits_server}};
}

}  // namespace client::scenes::char_select

client::scenes::NextScene client::scenes::make_char_select(Selection purpose) {
  return std::make_unique<char_select::CharSelectScene>(purpose);
}
