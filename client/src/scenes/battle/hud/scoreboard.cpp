// The top of the screen in a campaign battle: scores, hearts, the round clock, lives and materials.
#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/hud/parts.hpp"

namespace client::scenes::battle::hud {
namespace {

using protocol::HeartsInfo;

bool draw_ornament(std::string_view name, Rect place, Color tint) {
  return draw_picture(atlas_frame("ui_dom", name), place, tint);
}

void draw_score_row(const game::types::DominationState& domination, TeamId team) {
  const Rect bar{490, team == TeamId::A ? 52 : 68, 300, 12};
  const double score = domination.score(team);
  const Color color = side_color(team);
  const bool is_framed = draw_ornament("ui_dom_score_frame", bar.grown(10), kWhite);
  draw_bar(bar, score / std::fmax(domination.score_to_win, 1), shade(140), with_alpha(color, 229));
  if (!is_framed) outline_rect(bar, with_alpha(kWhite, 76));
  draw_ornament("ui_dom_badge_team", {456, bar.y - 5, 22, 22}, color);
}

void draw_heart(const HeartsInfo& hearts, TeamId team) {
  const bool is_a = team == TeamId::A;
  const double heart = is_a ? hearts.heart_a : hearts.heart_b;
  const Color color = side_color(team);
  const Rect bar{is_a ? 340 : 812, 12, 128, 10};
  draw_bar(bar, heart / std::fmax(hearts.heart_max, 1), shade(140), with_alpha(color, 242));
  outline_rect(bar, with_alpha(kWhite, 89));
  for (std::uint32_t seal = 0; seal < 3; ++seal) {
    const Rect pip{bar.x + 11 * seal, 26, 8, 5};
    if (seal < (is_a ? hearts.seals_a : hearts.seals_b)) {
      fill_rect(pip, with_alpha(color, 229));
    } else {
      outline_rect(pip, with_alpha(color, 102));
    }
  }
  draw_text(fmt::format("{:.0f}", heart), {bar.right() + 6, 11}, 12, color);
}

void draw_round_line(const HeartsInfo& hearts, std::uint64_t tick) {
  constexpr Color kUrgent = rgb(255, 85, 85);
  const auto say = [&](std::string_view state, Color color) {
    draw_text_centered(fmt::format("ROUND {}  -  {}", hearts.round, state), 12, 12, color);
  };
  if (hearts.heartbleeding) {
    say("THE HEARTBLEED", faded(kUrgent, 0.65 + 0.35 * pulse(static_cast<double>(tick) * 0.0625)));
  } else if (!hearts.clock_ms) {
    draw_text_centered(fmt::format("HEART  -  ROUND {}", hearts.round), 12, 12, kTextDim);
  } else if (*hearts.clock_ms > 0) {
    const auto seconds = saturating_cast<std::uint32_t>(std::ceil(*hearts.clock_ms / 1000));
    say(fmt::format("{}:{:02}", seconds / 60, seconds % 60), seconds < 11 ? kUrgent : kTextDim);
  } else {
    say("OVERTIME", kUrgent);
  }
}

std::string hearts_hint(const HeartsInfo& hearts, std::optional<TeamId> own_team) {
  const bool foe_is_a = own_team == TeamId::B;
  const std::uint32_t seals = foe_is_a ? hearts.seals_a : hearts.seals_b;
  if (hearts.heartbleeding) return "HEARTS DRAIN - EVERY POINT OF DAMAGE IS TIME THEY DON'T HAVE";
  if (seals > 0)
    return fmt::format("CAPTURE THEIR ROOMS - {} SEAL{} LEFT ON THEIR HEART", seals, seals == 1 ? "" : "S");
  return (foe_is_a ? hearts.heart_a : hearts.heart_b) > 0 ? "EVERY SEAL IS DOWN - THEIR HEART RIDES ON THEIR BODIES"
                                                          : "";
}

void draw_lives(const protocol::PvpCampaignFrame& campaign, TeamId team) {
  const bool is_a = team == TeamId::A;
  Vec2 cursor = is_a ? Vec2{358, 57} : Vec2{868, 73};
  for (const protocol::PlayerLives& player : items_of(campaign.lives)) {
    if (!holds(is_a ? campaign.team_a_player_ids : campaign.team_b_player_ids, player.player_id)) continue;
    for (std::uint32_t life = 0; life < 3; ++life) {
      const Vec2 centre = cursor + Vec2{9 * life, 0};
      if (life < player.lives) {
        fill_circle(centre, 3, side_color(team));
      } else {
        outline_circle(centre, 3, with_alpha(side_color(team), 89));
      }
    }
    cursor.x += 33;
  }
}

}  // namespace

void draw_scoreboard(const View& view) {
  const auto& campaign = view.frame.pvp_campaign;
  if (!campaign || !campaign->domination) return;
  const game::types::DominationState& domination = *campaign->domination;
  const std::optional<TeamId> team = view.scene.team;
  constexpr auto kTeams = game::json::enum_values<TeamId>();

  draw_ornament("ui_dom_banner", {384, 22, 512, 64}, with_alpha(kWhite, 220));
  draw_text_centered(
      campaign->hearts ? "ROUND SCORE" : fmt::format("DOMINATION - first to {:.0f}", domination.score_to_win), 36, 14,
      kTextDim);
  for (const TeamId side : kTeams) draw_score_row(domination, side);
  draw_text_ending_at(fmt::format("A {:.0f}", domination.team_a_score), {482, 52}, 14, kTeamAColor);
  draw_text(fmt::format("{:.0f} B", domination.team_b_score), {798, 68}, 14, kTeamBColor);

  if (const auto& hearts = campaign->hearts) {
    for (const TeamId side : kTeams) draw_heart(*hearts, side);
    draw_round_line(*hearts, view.frame.tick);
    draw_text_centered(hearts_hint(*hearts, team), 24, 12, with_alpha(kGold, 191));
  }
  for (const TeamId side : kTeams) draw_lives(*campaign, side);

  if (const auto materials = team_materials(view.frame, team)) {
    draw_text_centered(fmt::format("TEAM {}   {:.0f} materials", team ? game::json::name_of(*team) : "?", *materials),
                       86, 14, kYellow);
  }
  if (const auto& wins = view.scene.match.team_wins) {
    draw_ornament("ui_dom_divider", {512, 98, 256, 16}, with_alpha(kWhite, 170));
    draw_text_centered(fmt::format("rounds  A {} - {} B", wins->a, wins->b), 104, 12, kTextDim);
  }
}

void draw_kill_feed(const View& view) {
  constexpr double kFadeMs = 800.0;
  int y = 262;
  for (const KillFeedLine& line : view.scene.notices.kill_feed) {
    if (line.until <= view.now()) continue;
    const double opacity = clamp01((line.until - view.now()) / kFadeMs);
    const int width = estimated_text_width(line.text, 14);
    fill_rect({1260 - width, y - 2, width + 10, 18}, faded(kBlack, 0.45 * opacity));
    draw_text(line.text, {1266 - width, y}, 14,
              faded(line.team ? side_color(*line.team) : rgb(170, 170, 180), opacity));
    y += 20;
  }
}

}  // namespace client::scenes::battle::hud
