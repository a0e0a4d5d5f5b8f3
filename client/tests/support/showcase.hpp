// Hand-built frames that between them hold everything the battle can show, and a scene to show them in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/src/scenes/battle/battle_scene.hpp"
#include "client/src/shared.hpp"

namespace client::test {

inline constexpr std::string_view kOwnId = "player-me";
// The middle of the usual arena, which all three views look at.
inline constexpr Vec2 kStageCentre{300, 250};

protocol::ServerFrameUnit standing_unit(std::string_view id, std::string_view unit_class, Vec2 at);

struct Showcase {
  explicit Showcase(Render3d view);

  // The world alone, and the whole battle screen. Both first pose the bodies for the frame.
  void draw_world();
  void draw_screen();

  Shared shared;
  scenes::battle::BattleScene scene;
  protocol::ServerFrame frame;
  protocol::ArenaState arena{.width = 600, .height = 500};
};

// One thing to be seen, put at a place.
struct Exhibit {
  std::string name;
  std::function<void(Showcase&, Vec2)> place;
};

std::vector<Exhibit> projectile_exhibits();
std::vector<Exhibit> swing_exhibits();
std::vector<Exhibit> effect_exhibits();
// Each of these adds a state to the frame's last unit, whatever the place.
std::vector<Exhibit> unit_state_exhibits();

// Nine small rooms over the usual arena, in every state of control, with every objective. "r0_0" is under the fog.
void stage_campaign(Showcase& showcase);

}  // namespace client::test
