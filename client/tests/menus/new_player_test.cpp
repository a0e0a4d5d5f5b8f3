// The real program under real key and mouse events, as somebody meets it for the first time.
#include "client/tests/menus/menu_stage.hpp"
#include "client/tests/support/running_client.hpp"
#include "client/tests/support/server_socket.hpp"

namespace client::test {
namespace {

// The address of a server that has gone.
std::string dead_server_url() {
  return Listener([](ServerSocket&) {}).url();
}

class WindowNewPlayer : public testing::Test {
 protected:
  using State = RunningClient::State;

  State reach(const char* pointer, const Value& wanted) {
    return client.wait_for(
        [&](const State& state) { return state.value(State::json_pointer(pointer), Value()) == wanted; });
  }
  void reach_page(const char* page) { reach("/sceneDetail/lobbyState", page); }

  // However slow the machine, the program gets to see a button down and then up.
  void hold(const std::string& down, const std::string& up) {
    for (const std::string& events : {down, up}) {
      client.operate(events);
      client.let_frames_pass();
    }
  }
  void click(Vec2 at) { hold(fmt::format("mousemove {:.0f} {:.0f} mousedown 1", at.x, at.y), "mouseup 1"); }
  void press(const std::string& key) { hold("keydown " + key, "keyup " + key); }

  // One press or two, as the cuts may have ended by themselves.
  void pass_the_intro() {
    reach("/scene", "Intro");
    for (int times = 0; times < 2; ++times) press("space");
    reach_page("Menu");
  }

  RunningClient client{{"--mute", "--server", dead_server_url()}, generated_assets()};
};

TEST_F(WindowNewPlayer, ChangesASettingAndABindingAndFindsThemInPracticeAfterARestart) {
  pass_the_intro();
  click(on_entry(3));
  reach("/sceneDetail/multiplayerOpen", true);
  click(on_entry(0));
  client.wait_for(
      [](const State& state) { return state.at("status").get<std::string>().starts_with("signal connect failed: "); });
  press("Escape");

  for (const char* key : {"Down", "Down", "Down", "Return"}) press(key);
  reach_page("Settings");
  press("Right");
  press("Right");
  press("Escape");
  click(on_entry(5));
  reach_page("Controls");
  click({900, 740});
  press("p");
  click(kOnBack);
  reach_page("Menu");

  client.restart();
  pass_the_intro();
  click(on_entry(2));
  reach("/scene", "CharSelect");
  click(on_roster(7));
  click(kOnStart);
  EXPECT_EQ(reach("/scene", "Battle").at("character"), "star");
  press("p");
  reach("/status", "meters filled (practice)");
  press("c");  // on from the flat view that was saved
  client.wait_for([](const State& state) { return state.at("status").get<std::string>().contains("Iso"); });
}

}  // namespace
}  // namespace client::test
