// Finding and entering a room: first on the signaling server, then, once all are ready, on the game server.
#include <fmt/format.h>

#include "client/src/phase_messages.hpp"
#include "client/src/scenes/lobby/update.hpp"

namespace client::scenes::lobby {
namespace {

namespace ask = protocol::signal_request;
namespace reply = protocol::signal_reply;
namespace client_msg = protocol::client_msg;
namespace server_msg = protocol::server_msg;

constexpr std::string_view kVersion = "0.1.0";
constexpr double kRetryMs = 500.0;
constexpr std::uint32_t kJoinRetries = 5;

void ask_for_rooms(RoomBrowser& browser, Shared& shared) {
  shared.send_signal(ask::List{});
  browser.asked_at = shared.now;
}

// The first rooms of a list, in its order, as many as a browser keeps.
std::vector<protocol::RoomListEntry> first_rooms(std::vector<protocol::RoomListEntry> rooms) {
  std::size_t kept = 0;
  for (std::size_t code_bytes = 0; kept < std::min(rooms.size(), RoomBrowser::kMostRooms); ++kept) {
    code_bytes += rooms[kept].code.size();
    if (code_bytes > RoomBrowser::kMostCodeBytes) break;
  }
  rooms.erase(rooms.begin() + static_cast<std::ptrdiff_t>(kept), rooms.end());
  return rooms;
}

// One overload for each kind of message that the lobby acts on.
class Listener {
 public:
  Listener(LobbyScene& scene, Shared& shared) : scene_(scene), shared_(shared), room_(shared.room) {}

  // Null to stay. The message may be taken apart.
  NextScene hear(auto& message) {
    std::visit([this](auto& kind) { this->on(kind); }, message.variant());
    return std::move(next_);
  }

 private:
  void on(const auto&) {}

  void on(const reply::RoomCreated& created) {
    room_.code = created.code;
    shared_.status = fmt::format("Room: {} [PUBLIC] — waiting for opponent...", shown_text(created.code));
    scene_.room_codes.line("room created: {}", loggable(created.code));
  }

  // The count is the server's, as it was when the page showed eight of a longer list.
  void on(reply::RoomList& list) {
    RoomBrowser& browser = scene_.browser;
    const std::size_t listed = list.rooms.size();
    browser.rooms = first_rooms(std::move(list.rooms));
    if (browser.rooms.size() < listed && !std::exchange(browser.rooms_left_out, true)) {
      log_line("lobby", "a room list keeps {} rooms and {} bytes of their codes at most: the rest are left out",
               RoomBrowser::kMostRooms, RoomBrowser::kMostCodeBytes);
    }
    if (!browser.auto_join) {
      shared_.status = fmt::format("{} room(s) available", listed);
    } else if (!browser.rooms.empty()) {
      browser.auto_join = false;
      join_room(scene_, shared_, browser.rooms.front().code);
    }
  }

  void on(reply::Joined& joined) {
    room_.code = joined.code;
    shared_.add_peers(std::move(joined.peers));
    shared_.status = "Joined room! Signaling ready...";
    send_relay_ready();
  }

  void on(const reply::PeerJoined& peer) {
    shared_.add_peer(peer.player_id);
    shared_.status = "Peer joined! Preparing match...";
    send_relay_ready();
  }

  void on(const reply::PeerLeft& peer) {
    room_.peers.erase(peer.player_id);
    shared_.status = "Peer disconnected. Waiting...";
  }

  void on(reply::AllReady& ready) {
    shared_.add_peers(std::move(ready.players));
    shared_.status = "Connected! Connecting to game server...";
    if (!shared_.connect_game()) {
      scene_.error = shared_.status;
      return;
    }
    scene_.state = LobbyState::GameConnecting;
    if (std::exchange(scene_.handshake.game_room_requested, true)) return;
    if (room_.is_host) {
      shared_.status = "Creating game room...";
      shared_.send(client_msg::CreateGame{room_.code.value_or(""), room_.capacity});
    } else {
      shared_.status = "Waiting for host...";
      scene_.handshake.join_at = shared_.now + kRetryMs;
    }
  }

  void on(const reply::Error& error) { report(error.message); }

  void on(const server_msg::GameCreated& created) {
    if (room_.game_room_ready) deliver_skill_messages();
    if (std::exchange(scene_.waiting.practice, false)) {
      shared_.status = "PRACTICE ONLINE - starting...";
      shared_.send_practice_battle();
    } else if (!shared_.campaign_run) {
      shared_.status = fmt::format("Game room {} created — waiting for players...", shown_text(created.code));
    }
  }

  void on(const server_msg::GameJoined& joined) {
    shared_.count_players(joined);
    const std::string count = fmt::format("{}/{}", room_.player_count, room_.capacity);
    shared_.status =
        room_.is_host ? fmt::format("{} - players: {}", display_name(room_.mode), count) : "Players: " + count;
    if (!room_.is_host || !room_.is_full()) return;
    shared_.send_phase(phase::start_message(room_.mode));
    next_ = make_char_select(Selection::Room);
  }

  // A guest may simply have come before the host's game room.
  void on(const server_msg::Error& error) {
    Handshake& handshake = scene_.handshake;
    if (room_.is_host || handshake.join_retries >= kJoinRetries) return report(error.message);
    shared_.status = fmt::format("Waiting for host... (retry {})", ++handshake.join_retries);
    handshake.join_at = shared_.now + kRetryMs;
  }

  void on(const server_msg::PhaseMsg& relayed) {
    const phase::Message message = phase::read(relayed.data);
    if (room_.is_host || message.kind != phase::Kind::Start || message.from == shared_.player_id) return;
    room_.mode = message.mode;
    next_ = make_char_select(Selection::Room);
  }

  void on(const server_msg::BattleStart&) {
    if (shared_.campaign_run) shared_.campaign_run->enter_phase(RunPhase::Battle);
    next_ = make_battle();
  }

  void on(const server_msg::PlacementStart& start) { next_ = make_placement(start); }

  void on(const server_msg::SkillState& state) {
    scene_.skills.points = state.points;
    scene_.skills.build = state.build;
    scene_.skills.error = state.error.transform(shown_text);
  }

  void report(const std::string& message) {
    scene_.error = shown_text(message);
    shared_.status = error_status(message);
  }

  void send_relay_ready() {
    if (std::exchange(scene_.handshake.relay_ready_sent, true)) return;
    shared_.send_signal(ask::RelayReady{std::string(kVersion)});
  }

  void deliver_skill_messages() {
    for (const protocol::ClientMessage& message : std::exchange(scene_.waiting.messages, {})) shared_.send(message);
    if (!std::exchange(scene_.waiting.skill_session, false)) return;
    shared_.send(client_msg::GetSkillState{});
    if (!shared_.campaign_run) scene_.state = LobbyState::SkillTree;
  }

  LobbyScene& scene_;
  Shared& shared_;
  Room& room_;
  NextScene next_;
};

}  // namespace

void create_room(LobbyScene& scene, Shared& shared, const action::CreateRoom& request) {
  if (!shared.connect_signal()) return;
  Room& room = shared.room;
  room.mode = request.mode.value_or(request.max_players >= kMostSeats ? RoomMode::Campaign2v2 : scene.menu.mode);
  room.capacity = request.max_players.value_or(room.mode == RoomMode::Campaign2v2 ? kMostSeats : 2);
  room.is_host = true;
  room.player_count = 1;
  shared.send_signal(ask::Create{.is_public = true});
  shared.status = fmt::format("Creating {} room...", display_name(room.mode));
  scene.menu.mode = room.mode;
  scene.state = LobbyState::SignalWaiting;
}

void browse_rooms(LobbyScene& scene, Shared& shared, Joining joining) {
  if (!shared.connect_signal()) return;
  ask_for_rooms(scene.browser, shared);
  scene.browser.auto_join = joining == Joining::FirstRoom;
  shared.status = "Fetching rooms...";
  scene.state = LobbyState::Browsing;
}

void join_room(LobbyScene& scene, Shared& shared, const std::string& code) {
  if (!shared.connect_signal()) return;
  shared.room.is_host = false;
  shared.room.code = code;
  shared.send_signal(ask::Join{code});
  shared.status = fmt::format("Joining room {}...", shown_text(code));
  scene.state = LobbyState::SignalWaiting;
}

void click_room_list(LobbyScene& scene, Shared& shared, Vec2 mouse) {
  if (refresh_button(scene.browser).contains(mouse)) {
    shared.send_signal(ask::List{});
  } else if (const std::optional<std::size_t> index = index_at(mouse, shown_rooms(scene.browser), room_button)) {
    join_room(scene, shared, scene.browser.rooms[*index].code);
  }
}

void type_room_code(LobbyScene& scene, Shared& shared, const InputFrame& input) {
  std::string& code = scene.browser.typed_code;
  for (char32_t typed : input.typed) {
    if (typed >= 'A' && typed <= 'Z') typed += 'a' - 'A';
    if (typed == '-' || (typed >= '0' && typed <= '9') || (typed >= 'a' && typed <= 'z'))
      code += static_cast<char>(typed);
  }
  if (input.backspace && !code.empty()) code.pop_back();
  if (input.enter && !code.empty()) join_room(scene, shared, code);
}

void run_room_timers(LobbyScene& scene, Shared& shared) {
  if (std::optional<double>& join_at = scene.handshake.join_at; join_at && shared.now >= *join_at) {
    join_at.reset();
    shared.send(client_msg::JoinGame{shared.room.code.value_or("")});
  }
  RoomBrowser& browser = scene.browser;
  const bool awaits_a_room = scene.state == LobbyState::Browsing && browser.auto_join && browser.rooms.empty();
  if (awaits_a_room && shared.now - browser.asked_at >= kRetryMs) ask_for_rooms(browser, shared);
}

AwaitedKinds LobbyScene::awaited() const {
  static constexpr std::string_view kGame[] = {server_msg::GameCreated::kTag, server_msg::GameJoined::kTag,
                                               server_msg::Error::kTag,       server_msg::PhaseMsg::kTag,
                                               server_msg::BattleStart::kTag, server_msg::PlacementStart::kTag,
                                               server_msg::SkillState::kTag};
  static constexpr std::string_view kSignal[] = {reply::RoomCreated::kTag, reply::RoomList::kTag, reply::Joined::kTag,
                                                 reply::PeerJoined::kTag,  reply::PeerLeft::kTag, reply::AllReady::kTag,
                                                 reply::Error::kTag};
  return {kGame, kSignal};
}

NextScene handle_messages(LobbyScene& scene, Shared& shared, SceneFrame& frame) {
  Listener listener(scene, shared);
  while (auto message = frame.signal_messages.take()) listener.hear(*message);
  while (auto message = frame.server_messages.take()) {
    if (NextScene next = listener.hear(*message)) return next;
  }
  return nullptr;
}

}  // namespace client::scenes::lobby
