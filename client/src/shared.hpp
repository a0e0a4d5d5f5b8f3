// What outlives a scene, and the services that scenes call. Scenes never own a connection: they ask for one here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/src/audio/requests.hpp"
#include "client/src/bindings.hpp"
#include "client/src/campaign_run.hpp"
#include "client/src/net/net_client.hpp"
#include "client/src/room.hpp"
#include "client/src/settings.hpp"
#include "client/src/sources/frame_source.hpp"

namespace client {

inline constexpr std::string_view kDefaultServer = "wss://localhost:8443";

// A solo room's code is one of these and the player id in lower case.
inline constexpr std::string_view kCampaignRoomPrefix = "campaign-";
inline constexpr std::string_view kPracticeRoomPrefix = "practice-";

// How this run reaches its servers and follows their battles.
struct OnlineOptions {
  std::string server{kDefaultServer};
  FakeLatency latency;
  bool predict = true;
  Interpolation interpolation = Interpolation::On;
};

// The view in force. It starts from the settings and the command line.
struct ViewOptions {
  static constexpr double kMinPitchDeg = 8.0;
  static constexpr double kMaxPitchDeg = 80.0;

  Render3d render3d = Render3d::Tps;
  MapTheme theme = MapTheme::Shibuya;
  double iso_pitch_deg = 45.0;
  double iso_yaw_deg = 0.0;
  double iso_view_height = 600.0;  // world units
  double tps_pitch_deg = 32.0;
  double shoulder = 1.0;     // +1 looks over the right one, -1 over the left
  bool free_camera = false;  // the mouse tilts the third-person camera and leaves the reticle alone
};

// What the lobby's chips are set to. For the foes and the ally, 0 is a random one.
struct MenuChoices {
  Difficulty battle_difficulty = Difficulty::Normal;
  Difficulty run_difficulty = Difficulty::Normal;
  bool is_2v2 = false;
  std::size_t foe = 0;  // see campaign_cast::opponent
  std::size_t second_foe = 0;
  std::size_t ally = 0;
};

struct Shared {
  static constexpr std::string_view kIdleStatus = "Select mode";

  std::string player_id;
  std::string player_name;
  double now = 0.0;                 // the app clock: the sum of all frame times, in ms
  std::string status{kIdleStatus};  // one line, shown in the footer

  UserFiles user_files;
  Settings settings;
  std::optional<double> volume_override;  // from the command line, until the player sets the master volume
  Bindings bindings;
  ViewOptions view;
  audio::AudioCtl audio;

  std::size_t character = 0;  // a roster index
  bool alternate_portrait = false;
  std::vector<std::string> chosen_skills;  // ids of the special skills picked in the last placement
  MenuChoices choices;

  OnlineOptions online;
  std::optional<SignalClient> signal;
  std::optional<GameClient> game;
  Room room;
  std::optional<CampaignRun> campaign_run;
  bool practice_online = false;
  FrameSource frame_source;

  bool in_practice() const { return frame_source.local() || practice_online; }

  // True when the connection is open or being opened afterwards; otherwise the status line says why not. What is sent
  // while it opens goes out once it is open.
  bool connect_signal();
  bool connect_game();
  void report_connect_failure(std::string_view name, std::string_view reason);
  // For a connection that could not be opened after all: what asked for it is forgotten, as in `exit_to_lobby`, and the
  // status line says why.
  void forget_unopened(std::string_view name, std::string_view reason);
  // Without the connection, the message is dropped.
  void send(const protocol::ClientMessage& message);
  void send_signal(const protocol::SignalingClientMessage& message);
  // To the other players of the same game.
  void send_phase(game::json::Value data);

  // Neither the player nor a known peer is added, nor any once the room has its most peers.
  void add_peer(std::string id);
  void add_peers(std::vector<std::string> ids);
  void count_players(const protocol::server_msg::GameJoined& joined);

  // Each asks the game server for a room of one's own; false, with nothing changed, when it cannot be reached.
  bool begin_campaign_online();
  bool begin_practice_online();
  // Asks for the current round of the campaign run, if there is one.
  void send_campaign_round();
  // Starts the match of a campaign room.
  void start_campaign(TeamSize teams, std::optional<std::uint32_t> wins_needed = std::nullopt,
                      std::optional<double> score_to_win = std::nullopt);
  // Asks for a practice battle, or a classic one against the room's first peer, with the characters as chosen.
  void send_practice_battle();
  void send_classic_battle();

  void enter_practice_with(PracticeLayout layout = PracticeLayout::OpenArena);
  // Closes both connections and forgets the room, the run, its skills and the battle.
  void exit_to_lobby();
  void reset_frame_source();

  // These change the view in force and the stored setting together, without saving.
  void set_render3d(Render3d mode) { view.render3d = settings.render3d = mode; }
  void set_theme(MapTheme theme) { view.theme = settings.theme = theme; }
  double master_volume() const { return volume_override.value_or(settings.volume); }
  // Puts the three volumes into force.
  void apply_volumes();
  // A failure goes to the status line; the change stays in force for this run.
  void save_settings();
  void save_bindings();
};

}  // namespace client
