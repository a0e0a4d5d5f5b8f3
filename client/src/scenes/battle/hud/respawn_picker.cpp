// While the player is down: the time left, and the zones to come back in.
#include "client/src/scenes/battle/hud/parts.hpp"
#include "client/src/scenes/battle/layout.hpp"

namespace client::scenes::battle::hud {
namespace {

void draw_cell(const View& view, const RespawnCell& cell, const std::optional<std::string>& chosen_room) {
  const protocol::RespawnOption& option = *cell.option;
  const bool is_affordable = can_afford(view.frame, view.scene.team, option.cost);
  const auto paint = [&](Color fill, Color outline) {
    fill_rect(cell.box, with_alpha(fill, 242));
    outline_rect(cell.box, 2, outline);
  };
  if (chosen_room == option.room_id) {
    paint(rgb(51, 136, 255), kWhite);
  } else if (is_affordable) {
    paint(rgb(34, 68, 102), rgba(102, 170, 255, 230));
  } else {
    paint(rgb(51, 34, 34), rgba(136, 85, 68, 230));
  }

  const Vec2 top{cell.box.centre().x, cell.box.y};
  const bool is_free = option.cost <= 0;
  draw_text_around(grid_label(option.room_id), top + Vec2{0, 22}, 18, is_affordable ? kWhite : rgb(204, 136, 102));
  draw_text_around(is_free ? "FREE" : fmt::format("{:.0f} materials", option.cost), top + Vec2{0, 52}, 14,
                   is_free ? kGood : kYellow);
}

}  // namespace

void draw_respawn_picker(const View& view) {
  const protocol::RespawnInfo* respawn = respawn_of(view.frame, view.player_id());
  if (!respawn) return;
  fill_rect(kScreen, shade(140));
  draw_text_centered(fmt::format("YOU ARE DOWN - respawning in {:.0f}s", whole_seconds(respawn->seconds_left)), 228, 26,
                     kTextBright);
  draw_text_centered("pick a zone - laid out as on the map (cost = forward spawn)", 258, 16, kTextDim);

  // A click shows at once, before the server has confirmed it.
  const std::optional<std::string>& clicked = view.scene.respawn.choice;
  for (const RespawnCell& cell : respawn_cells(*respawn, view.arena))
    draw_cell(view, cell, clicked ? clicked : respawn->room_id);
}

}  // namespace client::scenes::battle::hud
