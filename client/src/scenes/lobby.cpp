// A lobby of one button, which starts offline practice. It also takes the place of the intro and of placement.
#include "client/src/gfx/draw.hpp"
#include "client/src/scenes/scene.hpp"
#include "client/src/shared.hpp"

namespace client::scenes {
namespace {

constexpr Rect kPracticeButton{500, 454, 280, 52};

class LobbyScene final : public Scene {
 public:
  std::string_view name() const override { return "Lobby"; }
  audio::MusicTrack music() const override { return audio::MusicTrack::Menu; }
  game::json::Value observable() const override { return {{"lobbyState", "Menu"}}; }

  NextScene update(Shared& shared, SceneFrame& frame) override {
    if (frame.input.enter || frame.input.clicked(kPracticeButton)) {
      shared.enter_practice_with();
      return make_battle();
    }
    while (const auto message = frame.server_messages.take()) {
      if (message->is<protocol::server_msg::BattleStart>()) return make_battle();
    }
    return nullptr;
  }

  void draw(const Shared&) const override {
    gfx::draw_button(kPracticeButton, "PRACTICE", gfx::Highlight::On, gfx::kAccent);
  }
};

}  // namespace

NextScene make_lobby(LobbyEntry) { return std::make_unique<LobbyScene>(); }
NextScene make_intro() { return make_lobby(); }
NextScene make_placement(const protocol::server_msg::PlacementStart&) { return make_lobby(); }

}  // namespace client::scenes
