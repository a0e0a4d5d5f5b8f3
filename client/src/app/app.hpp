// The application without its window: the current scene, the services around it, and one frame's update.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/src/app/options.hpp"
#include "client/src/log.hpp"
#include "client/src/scenes/scene.hpp"
#include "client/src/shared.hpp"

namespace client {

class App {
 public:
  // Loads the user's files and enters the first scene.
  App(const Options& options, std::string player_id, UserFiles user_files);

  void update(InputFrame input, std::vector<AppAction> actions, double dt_ms);

  bool wants_to_quit() const { return wants_to_quit_; }
  Shared& shared() { return shared_; }
  const Shared& shared() const { return shared_; }
  scenes::Scene& scene() { return *scene_; }
  const scenes::Scene& scene() const { return *scene_; }

  void switch_to(scenes::NextScene next);
  // The scene gets a message in the next update, which also polls the connections and hands theirs to these.
  void receive(protocol::ServerMessage message);
  void receive(protocol::SignalingServerMessage message) { frame_.signal_messages.add(std::move(message)); }

 private:
  void apply_action(const AppAction& request);
  void receive_messages();
  void update_scene();
  void serve_prediction();

  Shared shared_;
  std::unique_ptr<scenes::Scene> scene_;
  scenes::SceneFrame frame_;                      // its inboxes carry what one scene left to the next
  std::optional<std::string> unreadable_notice_;  // for the footer, after this frame's update
  bool wants_to_quit_ = false;
  // A server may switch the scene every frame, for as long as it likes. Timed by the app clock.
  LogLimiter scene_changes_{"app", "scene changes not logged"};
};

}  // namespace client
