// What announces a moment of the battle: supers, alerts, the countdown and the result.
#include "client/src/scenes/battle/hud/parts.hpp"
#include "client/src/scenes/battle/layout.hpp"
#include "client/src/text.hpp"

namespace client::scenes::battle::hud {
namespace {

void draw_strip(double y, double height, double alpha) { fill_rect({0, y, kScreenWidth, height}, shade(alpha)); }

void draw_super_or_centre_banner(const View& view) {
  const Notices& notices = view.scene.notices;
  if (const std::uint32_t frozen = view.frame.super_freeze_frames; frozen > 0) {
    if (notices.super_cutin && draw_super_cutin(*notices.super_cutin, frozen)) return;
    fill_rect(kScreen, shade(114));
  }
  if (!notices.center_banner) return;
  draw_strip(330, 54, 153);
  draw_text_centered(notices.center_banner->text, 344, 30, kAccent);
}

void draw_spectator_bar(const View& view) {
  const ServerFrame& frame = view.frame;
  if (living_unit(frame, view.player_id()) || frame.pre_round_countdown > 0 || frame.battle_ended) return;
  draw_strip(196, 30, 127);
  const std::optional<std::string>& followed = view.scene.rig.spectate_id;
  if (const ServerFrameUnit* unit = followed ? frame.find_unit(*followed) : nullptr) {
    draw_text_centered("SPECTATING  " + upper_case(unit->unit_class), 203, 16, kInfo);
  } else {
    draw_text_centered("SPECTATING  THE PLACE YOU FELL", 203, 16, kTextDim);
  }
}

void draw_countdown(const View& view, std::uint32_t ticks) {
  constexpr double kTicksPerSecond = 1000.0 / game::utils::kTickMs;
  draw_backing(view, {510, 372, 260, 124});
  draw_text_centered("Are you ready?", 380, 28, kAccent);
  draw_text_centered(fmt::format("{:.0f}", std::ceil(ticks / kTicksPerSecond)), 430, 64, kAccent);
}

void draw_verdict(const View& view, const std::string& winner) {
  const BattleScene& scene = view.scene;
  const bool has_won =
      scene.campaign ? scene.team && winner == game::json::name_of(*scene.team) : winner == view.player_id();
  if (has_won) {
    draw_text_centered("VICTORY", 424, 40, kGood);
  } else if (winner.empty()) {
    draw_text_centered("ROUND OVER", 424, 40, kTextBright);
  } else {
    draw_text_centered("DEFEAT", 424, 40, kBad);
  }
}

void draw_battle_end(const View& view) {
  fill_rect({320, 400, 640, 130}, shade(178));
  if (const auto& result = view.frame.battle_result) draw_verdict(view, result->winner_id.value_or(""));
  if (const auto next_at = view.scene.match.next_round_at) {
    draw_text_centered(fmt::format("next round in {:.0f}s", whole_seconds((*next_at - view.now()) / 1000)), 478, 18,
                       kTextDim);
  }
}

void draw_match_over(const std::optional<CampaignRun>& run) {
  const bool goes_on = run && run->has_next_round();
  draw_button(kMatchEndButton, goes_on ? "CONTINUE - UPGRADE" : "EXIT TO LOBBY", Highlight::On, kAccent);
  if (!run || run->rounds < 2) return;
  draw_text_centered((goes_on ? "CAMPAIGN RUN - " : "CAMPAIGN RUN COMPLETE - ") + run->label(), 570, 18, kInfo);
}

}  // namespace

void draw_banners(const View& view) {
  const Notices& notices = view.scene.notices;
  draw_super_or_centre_banner(view);
  draw_spectator_bar(view);
  if (const auto& alert = notices.alert_banner) {
    draw_strip(262, 44, 140);
    draw_text_centered(alert->text, 272, 24, alert->color);
  }
  if (view.frame.pre_round_countdown > 0) draw_countdown(view, view.frame.pre_round_countdown);
  if (notices.subtitle) draw_text_centered(notices.subtitle->text, 140, 18, kGold);
  if (view.frame.battle_ended) draw_battle_end(view);
  if (notices.banner) draw_text_centered(*notices.banner, 540, 24, kAccent);
  if (view.scene.match.match_over) draw_match_over(view.shared.campaign_run);
}

}  // namespace client::scenes::battle::hud
