// The computer-controlled teammate: what it is doing, and what the player may tell it to do.
#include "client/src/scenes/battle/hud/parts.hpp"
#include "client/src/text.hpp"

namespace client::scenes::battle::hud {
namespace {

namespace order = game::types::order;

constexpr double kLeft = 480.0;  // clear of the gauges and the portrait

std::string_view zone_tag(std::string_view zone) {
  constexpr NamedRow<std::string_view> kTags[]{{"plaza", "PLAZA"},   {"a_gate", "GATE"},   {"b_gate", "GATE"},
                                               {"a_hall", "HALL"},   {"b_hall", "HALL"},   {"lane_n", "N LANE"},
                                               {"lane_s", "S LANE"}, {"a_vault", "VAULT"}, {"b_vault", "VAULT"}};
  return look_up(kTags, zone).value_or("?");
}

std::string order_tag(const game::types::AiOrder& given) {
  if (const auto* push = given.as<order::Push>()) return fmt::format("PUSH {}", zone_tag(push->zone));
  if (const auto* defend = given.as<order::Defend>()) return fmt::format("HOLD {}", zone_tag(defend->zone));
  return upper_case(given.tag());
}

void draw_current_order(const View& view, const protocol::AiOrderInfo& current) {
  const std::string tag = order_tag(current.order);
  if (const ServerFrameUnit* ally = deployed_unit(view.frame, current.unit_id)) {
    draw_text_around(tag, view.scene.camera.world_to_screen(ally->x, ally->y) - Vec2{0, 46}, 12,
                     current.commanded ? kAccent : kTextDim);
  }
  draw_text(fmt::format("ALLY: {}{}", tag, current.commanded ? " (yours)" : ""), {kLeft, 810}, 14,
            current.commanded ? kAccent : kTextBright);
}

void draw_order_keys(std::span<const protocol::SuggestedPlayInfo> plays) {
  const std::size_t shown = std::min<std::size_t>(plays.size(), 3);
  for (std::size_t i = 0; i < shown; ++i) {
    draw_text(fmt::format("[{}] {} - {}", i + 1, order_tag(plays[i].order), plays[i].reason), {kLeft, 830 + 17 * i}, 13,
              kTextDim);
  }
  draw_text("[4] FOLLOW  [5] ATTACK  [6] RETREAT", {kLeft, 830 + 17 * shown}, 13, with_alpha(kTextDim, 178));
}

}  // namespace

void draw_ai_ally(const View& view) {
  const std::string* ally = computer_teammate(view.frame, view.player_id());
  if (!ally) return;
  const protocol::PvpCampaignFrame& campaign = *view.frame.pvp_campaign;
  if (const auto* current = find_by(items_of(campaign.ai_orders), &protocol::AiOrderInfo::unit_id, *ally)) {
    draw_current_order(view, *current);
  } else {
    draw_text("ALLY: -", {kLeft, 810}, 14, kTextBright);
  }
  draw_order_keys(items_of(campaign.suggested_plays));
}

}  // namespace client::scenes::battle::hud
