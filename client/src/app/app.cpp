#include "client/src/app/app.hpp"

#include <algorithm>
#include <chrono>

#include "client/src/characters.hpp"
#include "client/src/lists.hpp"

namespace client {
namespace {

ViewOptions starting_view(const Settings& settings, const Options& options) {
  const bool is_mockup = options.practice == PracticeLayout::AkibaMockup;
  ViewOptions view;
  view.render3d = options.render3d.value_or(settings.render3d);
  view.theme = options.theme.value_or(is_mockup ? MapTheme::Akihabara : settings.theme);
  view.iso_pitch_deg = options.iso_pitch_deg.value_or(view.iso_pitch_deg);
  view.iso_yaw_deg = options.iso_yaw_deg.value_or(view.iso_yaw_deg);
  view.iso_view_height = options.iso_view_height.value_or(view.iso_view_height);
  view.tps_pitch_deg = std::clamp(options.tps_pitch_deg.value_or(view.tps_pitch_deg), ViewOptions::kMinPitchDeg,
                                  ViewOptions::kMaxPitchDeg);
  return view;
}

std::string unreadable_notice(std::string_view server, const UnreadableMessage& message) {
  if (!message.kind) return fmt::format("Could not read a message from the {} server: {}", server, message.reason);
  return fmt::format("Could not read the {} server's \"{}\": {}", server, *message.kind, message.reason);
}

LogLimiter::Clock::time_point at_app_time(double now_ms) {
  const std::chrono::duration<double, std::milli> since_start(now_ms);
  return LogLimiter::Clock::time_point(std::chrono::duration_cast<LogLimiter::Clock::duration>(since_start));
}

// Whether the footer is to say that this message could not be read.
bool is_awaited(std::span<const std::string_view> kinds, const UnreadableMessage& message) {
  return !kinds.empty() && (!message.kind || holds(kinds, *message.kind));
}

// Hands over what has arrived, notes in `notice` an awaited message that could not be read, and closes a connection
// that has died or could not be opened.
void poll(Shared& shared, auto& client, std::string_view name, std::string_view server,
          std::span<const std::string_view> awaited, std::optional<std::string>& notice, auto deliver) {
  if (!client) return;
  const bool was_alive = client->alive();  // asked first: the last messages may arrive just before it dies
  for (auto& message : client->poll()) deliver(std::move(message));
  for (const UnreadableMessage& message : client->take_unreadable()) {
    if (is_awaited(awaited, message)) notice = unreadable_notice(server, message);
  }
  if (const std::optional<std::string>& failure = client->failure()) {
    const std::string reason = *failure;
    return shared.forget_unopened(name, reason);
  }
  if (was_alive) return;
  client.reset();
  shared.status = fmt::format("{} connection lost", name);
  log_line("app", "{}", shared.status);
}

}  // namespace

App::App(const Options& options, std::string player_id, UserFiles user_files) {
  shared_.player_id = std::move(player_id);
  shared_.player_name = options.name;
  shared_.online = options.online;
  shared_.reset_frame_source();

  shared_.user_files = std::move(user_files);
  shared_.bindings = Bindings::load(shared_.user_files);
  shared_.settings = Settings::load(shared_.user_files);
  shared_.view = starting_view(shared_.settings, options);
  shared_.volume_override = options.volume;
  shared_.apply_volumes();
  shared_.audio.muted = options.mute;
  shared_.audio.log_audio = options.log_audio && !options.headless;

  if (options.practice) {
    shared_.enter_practice_with(*options.practice);
    scene_ = scenes::make_battle();
  } else {
    log_line("app", "starting with the intro");
    scene_ = scenes::make_intro();
  }
  shared_.audio.set_music(scene_->music());
}

void App::update(InputFrame input, std::vector<AppAction> actions, double dt_ms) {
  shared_.now += dt_ms;
  shared_.audio.begin_frame(shared_.now);
  frame_.input = std::move(input);
  frame_.actions = std::move(actions);
  frame_.dt = dt_ms;

  for (const AppAction& request : frame_.actions) apply_action(request);
  receive_messages();
  update_scene();
  // After the scene, whose status would hide it: what it waits for will not come.
  if (unreadable_notice_) shared_.status = *std::exchange(unreadable_notice_, std::nullopt);
  serve_prediction();
}

void App::switch_to(scenes::NextScene next) {
  scene_changes_.line_at(at_app_time(shared_.now), "scene {} -> {}", scene_->name(), next->name());
  scene_ = std::move(next);
  shared_.audio.set_music(scene_->music());
}

void App::apply_action(const AppAction& request) {
  if (request.is<action::Quit>()) {
    wants_to_quit_ = true;
  } else if (const auto* selection = request.as<action::SelectCharacter>()) {
    shared_.character = static_cast<std::size_t>(selection->character);
    log_line("app", "character {}", characters::roster_entry(shared_.character).key);
  } else if (request.is<action::PracticeStart>()) {
    shared_.exit_to_lobby();
    frame_.server_messages.clear();
    shared_.enter_practice_with();
    switch_to(scenes::make_battle());
  } else if (const auto* start = request.as<action::StartCampaign>()) {
    shared_.start_campaign(start->is_2v2 ? TeamSize::Two : TeamSize::One, start->wins_needed, start->score_to_win);
  }
}

void App::receive_messages() {
  const scenes::AwaitedKinds awaited = scene_->awaited();
  poll(shared_, shared_.signal, "signal", "signaling", awaited.signal, unreadable_notice_,
       [&](auto message) { receive(std::move(message)); });
  poll(shared_, shared_.game, "game", "game", awaited.game, unreadable_notice_,
       [&](auto message) { receive(std::move(message)); });
  if (!shared_.game) shared_.room.game_room_ready = false;
}

void App::receive(protocol::ServerMessage message) {
  shared_.frame_source.handle_server_message(message);
  Room& room = shared_.room;
  if (message.is<protocol::server_msg::GameCreated>() && room.mode != RoomMode::Classic && room.capacity <= 2) {
    room.game_room_ready = true;
    if (std::exchange(room.round_on_create, false)) shared_.send_campaign_round();
  }
  frame_.server_messages.add(std::move(message));
}

void App::update_scene() {
  const bool had_signal = shared_.signal.has_value();
  const bool had_game = shared_.game.has_value();
  scenes::NextScene next = scene_->update(shared_, frame_);

  // The next scene gets the messages left over, unless they come from a connection that this one has just closed.
  if (!next || (had_signal && !shared_.signal)) frame_.signal_messages.clear();
  if (!next || (had_game && !shared_.game)) frame_.server_messages.clear();
  if (next) switch_to(std::move(next));
}

void App::serve_prediction() {
  PredictedFrameSource* predicted = shared_.frame_source.predicted();
  if (!predicted) return;
  if (shared_.game) predicted->set_round_trip(shared_.game->round_trip_ms());
  for (const protocol::ClientMessage& message : predicted->take_outbox()) shared_.send(message);
}

}  // namespace client
