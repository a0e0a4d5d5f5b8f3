// The lobby: the main menu and the pages behind it, from browsing rooms to the skill tree and the settings.
#pragma once

#include "client/src/log.hpp"
#include "client/src/scenes/scene.hpp"
#include "client/src/shared.hpp"

namespace client::scenes::lobby {

enum class LobbyState : std::uint8_t {
  Menu,
  Browsing,
  JoinEntry,
  SignalWaiting,
  GameConnecting,
  SkillTree,
  Controls,
  Settings,
};
constexpr auto enum_names(LobbyState) {
  return game::json::names("Menu", "Browsing", "JoinEntry", "SignalWaiting", "GameConnecting", "SkillTree", "Controls",
                           "Settings");
}

// A chosen entry flashes before it fires.
struct PendingEntry {
  static constexpr double kDelayMs = 200.0;

  std::size_t index = 0;
  double since = 0.0;  // app time
};

struct MainMenu {
  bool multiplayer_open = false;  // its entries replace the main ones
  std::size_t cursor = 0;
  std::optional<PendingEntry> pending;
  RoomMode mode = RoomMode::Classic;  // of the next room created
  bool practice_online = false;
};

struct RoomBrowser {
  // A room code is a few characters that a person types, and the page shows eight rooms. A list keeps its first
  // hundred, and no more bytes of their codes than one code may have, so that the first room is always kept.
  static constexpr std::size_t kMostRooms = 100;
  static constexpr std::size_t kMostCodeBytes = protocol::kLongestId.bytes;

  std::vector<protocol::RoomListEntry> rooms;  // the first of the last list, within both bounds
  bool rooms_left_out = false;                 // a server has listed more; said once for the lobby
  bool auto_join = false;                      // the first room, as soon as there is one
  double asked_at = 0.0;                       // app time
  std::string typed_code;
};

// The way from a room of the signaling server to one of the game server. Each step is taken once.
struct Handshake {
  bool relay_ready_sent = false;
  bool game_room_requested = false;
  std::optional<double> join_at;  // app time of a guest's next try
  std::uint32_t join_retries = 0;
};

// What scripts have asked for, waiting for a game room.
struct ScriptRequests {
  bool practice = false;
  bool skill_session = false;
  std::vector<protocol::ClientMessage> messages;
};

struct SkillPage {
  std::optional<game::types::SkillBuild> build;  // as the server last reported it
  std::uint32_t points = 0;
  std::optional<std::string> error;
  Vec2 pan;
};

struct ControlsPage {
  std::optional<bindings::Action> selected;
  std::optional<double> capturing_since;  // app time; the selected action takes the next input after it
};

struct LobbyScene final : Scene {
  LobbyState state = LobbyState::Menu;
  MainMenu menu;
  RoomBrowser browser;
  Handshake handshake;
  ScriptRequests waiting;
  SkillPage skills;
  ControlsPage controls;
  std::size_t settings_cursor = 0;
  std::optional<std::string> error;  // the last about a room
  Vec2 mouse;                        // in the last frame, like `move`
  Vec2 move;
  // On standard output, where another program may be waiting for the code; a server may send codes without end.
  LogLimiter room_codes{"lobby", "room codes not printed", stdout};

  // The page that asked for a connection which is still being opened. Should it not open, the lobby goes back there.
  std::optional<LobbyState> opened_from;

  // On a waiting page whose wait will never end. Only then does it have a way back.
  bool is_stranded(const Shared& shared) const;

  std::string_view name() const override { return "Lobby"; }
  audio::MusicTrack music() const override { return audio::MusicTrack::Menu; }
  NextScene update(Shared& shared, SceneFrame& frame) override;
  void draw(const Shared& shared) const override;
  game::json::Value observable() const override;
  AwaitedKinds awaited() const override;

 private:
  NextScene step(Shared& shared, SceneFrame& frame);
};

}  // namespace client::scenes::lobby
