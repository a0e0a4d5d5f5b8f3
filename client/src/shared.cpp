#include "client/src/shared.hpp"

#include "client/src/battle_configs.hpp"
#include "client/src/characters.hpp"
#include "client/src/lists.hpp"
#include "client/src/text.hpp"

namespace client {
namespace {

namespace msg = protocol::client_msg;

constexpr std::uint32_t kDefaultWinsNeeded = 5;
constexpr std::uint32_t kSoloRoomCapacity = 2;

template <class Client>
bool connect_once(Shared& shared, std::optional<Client>& client, std::string_view name, const std::string& url) {
  if (client) return true;
  auto opened = Client::connect(url, shared.online.latency);
  if (!opened) {
    shared.report_connect_failure(name, opened.error());
    return false;
  }
  client = std::move(*opened);
  return true;
}

void create_solo_room(Shared& shared, std::string_view prefix) {
  shared.room.is_host = true;
  shared.room.code = fmt::format("{}{}", prefix, lower_case(shared.player_id));
  shared.send(msg::CreateGame{.code = shared.room.code, .max_players = kSoloRoomCapacity});
}

std::optional<bool> true_or_absent(bool flag) { return flag ? std::optional(true) : std::nullopt; }

void report_unsaved(Shared& shared, const Outcome& saved, std::string_view what, std::string_view log_tag) {
  if (saved) return;
  shared.status = fmt::format("Could not save {}: {}", what, saved.error());
  log_line(log_tag, "{}", shared.status);
}

}  // namespace

bool Shared::connect_signal() { return connect_once(*this, signal, "signal", signal_url(online.server, player_id)); }

bool Shared::connect_game() { return connect_once(*this, game, "game", game_url(online.server, player_id)); }

void Shared::report_connect_failure(std::string_view name, std::string_view reason) {
  status = fmt::format("{} connect failed: {}", name, strip_controls(reason));
  log_line("app", "{}", status);
}

void Shared::forget_unopened(std::string_view name, std::string_view reason) {
  exit_to_lobby();
  report_connect_failure(name, reason);
}

void Shared::send(const protocol::ClientMessage& message) {
  if (game) game->send(message);
}

void Shared::send_signal(const protocol::SignalingClientMessage& message) {
  if (signal) signal->send(message);
}

void Shared::send_phase(game::json::Value data) {
  msg::PhaseMsg message;
  message.data = std::move(data);
  send(message);
}

void Shared::add_peer(std::string id) {
  if (id == player_id || room.peers.contains(id)) return;
  if (room.peers.size() < Room::kMostPeers) {
    room.peers.add(std::move(id));
  } else if (!std::exchange(room.peers_left_out, true)) {
    log_line("lobby", "a room holds {} peers at most: the rest are left out", Room::kMostPeers);
  }
}

void Shared::add_peers(std::vector<std::string> ids) {
  for (std::string& id : ids) add_peer(std::move(id));
}

void Shared::count_players(const protocol::server_msg::GameJoined& joined) {
  if (joined.joined_player_id) add_peer(*joined.joined_player_id);
  room.player_count = joined.player_count;
  room.capacity = joined.max_players;
}

bool Shared::begin_campaign_online() {
  if (!connect_game()) return false;
  room.mode = RoomMode::Campaign1v1;
  create_solo_room(*this, kCampaignRoomPrefix);
  status = "CAMPAIGN vs AI - creating solo room...";
  return true;
}

bool Shared::begin_practice_online() {
  if (!connect_game()) return false;
  practice_online = true;
  create_solo_room(*this, kPracticeRoomPrefix);
  status = "PRACTICE ONLINE - creating solo room...";
  return true;
}

void Shared::send_campaign_round() {
  if (!campaign_run) return;
  CampaignRun& run = *campaign_run;
  send(msg::StartCampaignBattle{.difficulty = std::string(game::json::name_of(run.difficulty)),
                                .score_to_win = run.score_to_win,
                                .ai_class = run.ai_class,
                                .ai_classes = run.ai_classes,
                                .is_2v2 = true_or_absent(run.is_2v2),
                                .player_class = std::string(characters::roster_entry(character).class_name),
                                .placement = true_or_absent(run.placement),
                                .wins_needed = 1});
  run.enter_phase(run.placement ? RunPhase::RoomSelect : RunPhase::Battle);
  status =
      run.rounds < 2 ? "CAMPAIGN vs AI - starting..." : fmt::format("CAMPAIGN RUN - {} - starting...", run.label());
}

void Shared::start_campaign(TeamSize teams, std::optional<std::uint32_t> wins_needed,
                            std::optional<double> score_to_win) {
  const bool is_2v2 = teams == TeamSize::Two;
  send(msg::InitPvpMatch{
      .wins_needed = wins_needed.value_or(kDefaultWinsNeeded), .is_2v2 = is_2v2, .score_to_win = score_to_win});
  status = is_2v2 ? "Initializing 2v2 campaign..." : "Initializing campaign...";
}

void Shared::send_practice_battle() { send(msg::StartBattle{practice_battle_config(player_id, character)}); }

void Shared::send_classic_battle() {
  if (room.peers.empty()) return;
  const std::string& opponent = room.peers.front();
  send(msg::StartBattle{make_classic_config(player_id, opponent, character, room.picks.value_or(opponent, 0))});
}

void Shared::enter_practice_with(PracticeLayout layout) {
  frame_source = LocalFrameSource(player_id, character, layout);
  status = "PRACTICE - local training (no server)";
  log_line("app", "practice started as {}", characters::roster_entry(character).key);
}

void Shared::exit_to_lobby() {
  game.reset();
  signal.reset();
  practice_online = false;
  campaign_run.reset();
  chosen_skills.clear();
  room = {};
  reset_frame_source();
  status = kIdleStatus;
}

void Shared::reset_frame_source() {
  if (online.predict) {
    frame_source = PredictedFrameSource(player_id, online.interpolation);
  } else {
    frame_source = ThinFrameSource(online.interpolation);
  }
}

void Shared::apply_volumes() {
  audio.master_volume = audio::level_of(master_volume());
  audio.music_volume = audio::level_of(settings.music_volume);
  audio.sfx_volume = audio::level_of(settings.sfx_volume);
}

void Shared::save_settings() { report_unsaved(*this, settings.save(user_files), "settings", "settings"); }

void Shared::save_bindings() { report_unsaved(*this, bindings.save(user_files), "controls", "bindings"); }

}  // namespace client
