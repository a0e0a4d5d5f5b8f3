// What every scene is. Updates never call raylib, so all scenes run without a window; drawing changes nothing.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/src/actions.hpp"
#include "client/src/audio/requests.hpp"
#include "client/src/input/input.hpp"
#include "protocol/src/server.hpp"
#include "protocol/src/signaling.hpp"

namespace client {
struct Shared;
}

namespace client::scenes {

// Messages in arrival order: `while (auto message = inbox.take())`. When a scene gives way to another before it has
// taken them all, the next scene gets the rest.
template <class Message>
class Inbox {
 public:
  void add(Message message) { messages_.push_back(std::move(message)); }
  void clear() { messages_.clear(); }

  std::optional<Message> take() {
    if (messages_.empty()) return std::nullopt;
    std::optional<Message> message(std::move(messages_.front()));
    messages_.pop_front();
    return message;
  }

 private:
  std::deque<Message> messages_;
};

// Everything that reaches a scene in one frame.
struct SceneFrame {
  InputFrame input;
  std::vector<AppAction> actions;
  Inbox<protocol::SignalingServerMessage> signal_messages;
  Inbox<protocol::ServerMessage> server_messages;
  double dt = 0.0;  // ms

  template <class Kind>
  bool has_action() const {
    return std::ranges::any_of(actions, &AppAction::is<Kind>);
  }
};

// The kinds of message that a scene acts on now, from each server. One of them that cannot be read is shown in the
// footer, and so is one whose kind cannot be told while the scene waits for any.
struct AwaitedKinds {
  std::span<const std::string_view> game;
  std::span<const std::string_view> signal;
};

class Scene;
// What an update returns: the scene that takes over, or null to stay.
using NextScene = std::unique_ptr<Scene>;

class Scene {
 public:
  virtual ~Scene() = default;

  virtual std::string_view name() const = 0;
  virtual NextScene update(Shared& shared, SceneFrame& frame) = 0;
  virtual void draw(const Shared& shared) const = 0;
  // The scene's part of the state dump.
  virtual game::json::Value observable() const = 0;
  virtual AwaitedKinds awaited() const { return {}; }

  // Started when the scene takes over.
  virtual audio::MusicTrack music() const = 0;
  // Whether the mouse steers the camera now, and so is to be hidden and held in the window.
  virtual bool captures_cursor(const Shared&) const { return false; }
  // Called before each update of a windowed run, with the `--assets` folder. Scenes are destroyed before the window.
  virtual void ensure_loaded(const std::optional<std::string>&) {}
};

// For a member of the state dump.
template <class Member>
game::json::Value or_null(const std::optional<Member>& member) {
  return member ? game::json::Value(*member) : game::json::Value();
}

// The ways into each scene, defined beside it, so that no scene has to include another.
enum class LobbyEntry : std::uint8_t { MainMenu, SkillTree };
// What a character is being chosen for.
enum class Selection : std::uint8_t { Browse, OfflinePractice, OnlinePractice, CampaignBattle, CampaignRun, Room };
NextScene make_intro();
NextScene make_lobby(LobbyEntry entry = LobbyEntry::MainMenu);
NextScene make_char_select(Selection purpose);
NextScene make_placement(const protocol::server_msg::PlacementStart& start);
NextScene make_battle();

}  // namespace client::scenes
