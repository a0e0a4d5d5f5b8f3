#include <fmt/format.h>
#include <fmt/ranges.h>

#include "client/src/characters.hpp"
#include "client/src/lists.hpp"
#include "client/src/scenes/placement/draw_cards.hpp"
#include "client/src/text.hpp"
#include "game/src/systems/special_moves.hpp"

namespace client::scenes::placement {
namespace {

using namespace gfx;
using namespace menu_art;

constexpr Color kButtonFill = rgba(40, 44, 66, 230);
constexpr double kHurryMs = 10000.0;

// Null unless this round is one of several.
const CampaignRun* series_of(const Shared& shared) {
  return shared.campaign_run && shared.campaign_run->rounds >= 2 ? &*shared.campaign_run : nullptr;
}

void draw_heading(const PlacementScene& scene, const Shared& shared) {
  draw_picture(campaign_art("ui_camp_banner"), {384, 4, 512, 64});
  draw_text_shrunk_around(
      fmt::format("MAP PLACEMENT  -  {}", scene.team == game::types::TeamId::A ? "BLUE TEAM (A)" : "RED TEAM (B)"),
      {640, 20}, 440, 16, team_color(scene.team));
  draw_text_shrunk_around(scene.versus, {640, 42}, 460, 11, kTextDim);
  draw_text_fit_around(series_of(shared) ? "the phase auto-submits what you have placed when the clock runs out"
                                         : "Your cells are ringed in your team colour — both teams start in the centre",
                       {544, 122}, 408, 11, kTextDim);
}

void draw_budget(const PlacementScene& scene) {
  if (draw_picture(campaign_art("map_cost_coin"), {40, 60, 26, 26}, kAccent)) {
    draw_text(fmt::format("materials {:.0f}", scene.budget), {74, 66}, 14, kAccent);
  } else {
    draw_text(fmt::format("Budget: {:.0f}", scene.budget), {40, 60}, 18, kAccent);
  }
  if (scene.is_grid_full()) return;
  draw_plate("map_button_plate", kAutoButton, kWhite, kButtonFill, kAccent);
  draw_text("SPEND MINIMUM", {1099, 53}, 14, kTextBright);
}

// On two lines at most. The skills' texts are ASCII.
void draw_trade(char sign, std::string_view text, Vec2 at, Color color) {
  constexpr std::size_t kLineBytes = 46;
  const std::size_t cut =
      text.size() <= kLineBytes ? text.size() : std::min(text.rfind(' ', kLineBytes - 1), kLineBytes);
  draw_text(fmt::format("{} {}", sign, text.substr(0, cut)), at, 10, color);
  const std::size_t rest = text.find_first_not_of(' ', cut);
  if (rest != std::string_view::npos) draw_text(fmt::format("  {}", text.substr(rest)), at + Vec2{0, 12}, 10, color);
}

void draw_skill_option(const SkillOption& option, Highlight picked) {
  const auto& [box, skill] = option;
  const bool lit = picked == Highlight::On;
  draw_box(box, lit ? rgba(22, 52, 34, 235) : kPanel, lit ? kGood : kBorder);
  if (lit) outline_rect(box.grown(-1), kGood);
  draw_text(skill->name, box.corner() + Vec2{8, 5}, 12, lit ? kGood : kTextBright);
  draw_trade('+', skill->upside, box.corner() + Vec2{8, 21}, kTextDim);
  draw_trade('-', skill->downside, box.corner() + Vec2{8, 46}, kBad);
}

void draw_skill_panel(const PlacementScene& scene, game::types::UnitClass unit_class) {
  tile_campaign_art("ui_camp_rule_v", {866, 228, 16, 472});
  draw_text("SPECIAL SKILLS", {884, 156}, 16, kAccent);
  const std::vector<SkillRow> rows = skill_rows(unit_class);
  if (rows.empty()) draw_text("(no skill choices for this class yet)", {884, 182}, 10, kTextDim);
  for (const auto& [slot, header, options] : rows) {
    draw_text(fmt::format("[{}]  {}", game::json::name_of(slot), game::systems::get_special_def(unit_class, slot).name),
              header, 13, kTextBright);
    for (const SkillOption& option : options) {
      draw_skill_option(option, highlight_if(holds(scene.skill_picks, option.skill)));
    }
  }
}

void draw_countdown(const PlacementScene& scene, const Shared& shared, double limit_ms) {
  constexpr Rect kBar{508, 100, 264, 10};
  const Color color = scene.time_left_ms < kHurryMs ? kBad : kAccent;
  const double share = limit_ms > 0 ? scene.time_left_ms / limit_ms : 0.0;
  const bool framed = draw_picture(campaign_art("map_timer_frame"), {496, 72, 288, 44});
  if (framed) {
    draw_picture(campaign_art("map_timer_fill"), kBar.left_part(share), color);
  } else {
    draw_bar(kBar, share, with_alpha(kBlack, 140), color);
  }
  const CampaignRun* run = series_of(shared);
  draw_text_shrunk_around(
      run ? "CAMPAIGN RUN  -  " + run->phase_header(shared.now)
          : fmt::format("ROOM SELECT ENDS IN {:.0f}s", std::ceil(std::fmax(scene.time_left_ms, 0) / 1000)),
      {640, 78}, pixel(kBar.width), framed ? 13 : 22, color);
}

void draw_ready_plate(const PlacementScene& scene, const std::string& player_id) {
  const bool confirmed = scene.ready_players.contains(player_id);
  const bool ready = confirmed || scene.ready_sent;
  draw_plate(ready ? "map_ready_plate_ready" : "map_ready_plate", kReadyPlate, kWhite,
             ready ? rgba(20, 60, 30, 230) : kButtonFill, ready ? kGood : kAccent);
  const std::string count = fmt::format("{}/{}", scene.ready_players.size() + (ready && !confirmed ? 1 : 0),
                                        scene.team_a_ids.size() + scene.team_b_ids.size());
  const std::string text = ready ? "READY " + count : fmt::format("READY UP ({})", count);
  const int size = shrunk_size(text, 184, 15);
  draw_text_around(text, kReadyPlate.centre() - Vec2{0, size / 2.0}, size, ready ? kGood : kTextBright);
}

}  // namespace

void PlacementScene::draw(const Shared& shared) const {
  if (tile_campaign_art("ui_camp_panel", kScreen)) draw_campaign_corners();
  draw_heading(*this, shared);
  draw_budget(*this);
  draw_map(*this);
  draw_skill_panel(*this, characters::roster_entry(shared.character).unit_class);
  draw_hand(*this);
  draw_text_fit_around(status, {640, 728}, 820, 12, is_grid_full() ? kGood : kTextDim);
  if (time_limit_ms) draw_countdown(*this, shared, *time_limit_ms);
  draw_ready_plate(*this, shared.player_id);
  if (!shared.game) draw_button(kLeaveButton, "BACK", Highlight::Off, kTextDim);
}

}  // namespace client::scenes::placement
