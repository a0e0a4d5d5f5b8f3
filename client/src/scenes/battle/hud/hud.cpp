#include "client/src/scenes/battle/hud/parts.hpp"

namespace client::scenes::battle::hud {
namespace {

void draw_edge_backings(const View& view) {
  if (!needs_backing(view)) return;
  fill_rect({0, 0, kScreenWidth, 60}, kBacking);
  fill_gradient_down({0, 60, kScreenWidth, 100}, kBacking, with_alpha(kBacking, 0));
  fill_rect({0, 764, 356, kScreenHeight - 764}, kBacking);

  const ServerFrameUnit* unit = view.frame.find_unit(view.player_id());
  if (unit && (unit->assassin || unit->mirror_ms)) fill_rect({356, 764, 134, 24}, kBacking);  // their long state lines
  if (unit && unit->assassin) fill_rect(kCardPanel, kBacking);
}

void draw_run_header(const View& view) {
  const std::optional<CampaignRun>& run = view.shared.campaign_run;
  if (run && run->rounds >= 2) draw_text_centered("CAMPAIGN RUN  -  " + run->phase_header(view.now()), 120, 14, kInfo);
}

void draw_debug_line(const View& view) {
  const double ping_ms = view.shared.game ? view.shared.game->round_trip_ms() : 0.0;
  draw_text(fmt::format("ping {:.0f}ms   fps {}   tick {}   seq {}", ping_ms, GetFPS(), view.frame.tick,
                        view.scene.outgoing.input_seq),
            {12, 12}, 18, kTextDim);
}

}  // namespace

void draw_hud(const View& view) {
  draw_edge_backings(view);
  draw_portraits(view);
  if (const ServerFrameUnit* unit = view.frame.find_unit(view.player_id())) draw_own_unit(view, *unit);
  draw_combos(view);
  if (view.scene.campaign) {
    draw_scoreboard(view);
    draw_kill_feed(view);
    draw_ai_ally(view);
  }
  draw_run_header(view);
  draw_debug_line(view);
}

}  // namespace client::scenes::battle::hud
