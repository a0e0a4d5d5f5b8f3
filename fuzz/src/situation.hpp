// Where the application stands when an input's messages begin to arrive. It is the input's first line.
#pragma once

#include "client/src/room.hpp"
#include "client/src/view.hpp"

namespace fuzz {

enum class FirstScene : std::uint8_t { Lobby, SkillTree, CharSelect, Battle };
constexpr auto enum_names(FirstScene) { return game::json::names("lobby", "skills", "select", "battle"); }

struct Situation {
  FirstScene scene = FirstScene::Battle;
  client::RoomMode mode = client::RoomMode::Classic;
  client::Render3d view = client::Render3d::Tps;
  bool is_host = false;
  bool in_run = false;
  bool predicts = true;
  std::int32_t monkey = 0;  // its seed

  static void describe(auto& table) {
    table.record("Situation");
    table.defaulted("scene", &Situation::scene);
    table.defaulted("mode", &Situation::mode);
    table.defaulted("view", &Situation::view);
    table.defaulted("isHost", &Situation::is_host);
    table.defaulted("inRun", &Situation::in_run);
    table.defaulted("predicts", &Situation::predicts);
    table.defaulted("monkey", &Situation::monkey);
  }
};

}  // namespace fuzz
