// Everything that is laid over the battle's world. Each part only reads, and decides itself whether it shows.
#pragma once

#include "client/src/scenes/battle/battle_scene.hpp"
#include "client/src/shared.hpp"

namespace client::scenes::battle::hud {

struct View {
  const BattleScene& scene;
  const Shared& shared;
  const ServerFrame& frame;
  const ArenaState* arena = nullptr;

  double now() const { return shared.now; }
  const std::string& player_id() const { return shared.player_id; }
};

void draw_hud(const View& view);
void draw_minimap(const View& view);
void draw_shop(const View& view);
void draw_respawn_picker(const View& view);
void draw_banners(const View& view);
void draw_skill_tree_overlay(const View& view);

}  // namespace client::scenes::battle::hud
