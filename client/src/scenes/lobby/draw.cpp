#include "client/src/scenes/lobby/draw.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "client/src/scenes/skill_tree_view/view.hpp"

namespace client::scenes::lobby {
namespace {

using namespace gfx;
using namespace menu_art;

constexpr double kHurryMs = 10000.0;

void draw_multiplayer_header(const Shared& shared) {
  draw_text_centered("VESKAR — MULTIPLAYER", 120, 36, kTextBright);
  draw_text_centered(shared.status, 190, 20, kTextDim);
}

void draw_room_list(const RoomBrowser& browser) {
  if (browser.rooms.empty()) draw_text_centered("No open rooms.", 290, 20, kTextDim);
  for (std::size_t i = 0; i < shown_rooms(browser); ++i) {
    const auto& [code, players] = browser.rooms[i];
    draw_button(room_button(i), fmt::format("{}  ({} in room)", shown_text(code), players), Highlight::Off, kInfo);
  }
  draw_button(refresh_button(browser), "REFRESH", Highlight::Off, kTextDim);
}

void draw_code_entry(const RoomBrowser& browser) {
  draw_text_centered("Enter room code, then press ENTER", 300, 20, kTextBright);
  draw_box({430, 350, 420, 56}, kPanel, kAccent);
  draw_text(browser.typed_code + "_", {446, 366}, 24, kTextBright);
}

void draw_waiting_room(const Room& room) {
  if (room.code) draw_text_centered("ROOM CODE: " + shown_text(*room.code), 320, 32, kAccent);
  const std::string players = fmt::format("{}/{} players", room.player_count, room.capacity);
  draw_text_centered(room.is_host ? fmt::format("{} - {}", display_name(room.mode), players) : players, 368, 20, kInfo);
  draw_text_centered(room.peers.empty() ? "waiting for players..." : peers_line(room.peers), 410, kPeersLineSize,
                     kTextDim);
}

void draw_skill_page_heading(const Shared& shared, const characters::RosterEntry& character) {
  const std::optional<CampaignRun>& run = shared.campaign_run;
  const bool in_series = run && run->rounds >= 2;
  draw_button(kGrantButton, "GRANT +5 PTS & KIT", Highlight::Off, kInfo);
  draw_button(kNextRoundButton, in_series ? fmt::format("NEXT ROUND ({}/{})", run->round, run->rounds) : "START BATTLE",
              Highlight::Off, kGood);
  draw_button(kResetTreeButton, "RESET TREE", Highlight::Off, kBad);

  draw_picture(campaign_art("skill_header_plate"), {320, 82, 640, 56});
  const bool hurries = run && run->deadline && *run->deadline - shared.now <= kHurryMs;
  draw_text_fit_around(in_series ? "CAMPAIGN RUN  -  " + run->phase_header(shared.now)
                                 : fmt::format("SKILL TREE - {}", character.display_name),
                       {640, 102}, 520, 22, hurries ? kBad : kTextBright);
}

void draw_skill_page(const LobbyScene& scene, const Shared& shared) {
  using namespace skill_tree_view;
  const SkillPage& page = scene.skills;
  const characters::RosterEntry& character = characters::roster_entry(shared.character);
  if (tile_campaign_art("skill_panel", {0, 170, 1280, 790})) {
    fill_rect({0, 170, 1280, 1}, rgba(70, 62, 40, 160));
    draw_campaign_corners();
  }
  draw_skill_page_heading(shared, character);
  draw_points_badge(page.points, page.error);
  draw_text_centered(character.unit_class == UnitClass::Operator
                         ? "every special is EQUIPPED by default - click node: buy - click socket: cycle alternates - "
                           "arrows/WASD: pan"
                         : "every special is EQUIPPED by default - click node: buy stat/keystone nodes - "
                           "arrows/WASD: pan - hover: details",
                     18, 12, kTextDim);
  draw_keeper_panel();
  if (!page.build) return draw_text_centered("loading skill state...", 300, 20, kTextDim);

  const TreeOwner owner{character, *page.build, page.points};
  const SkillNodeDef* hovered = hit_test(character.unit_class, scene.mouse, page.pan);
  draw_tree(owner, hovered, page.pan);
  if (hovered) draw_tooltip(owner, *hovered, scene.mouse);
}

}  // namespace

std::string peers_line(const UniqueList<std::string>& peers) {
  constexpr std::size_t kLongest = kScreenWidth * 5 / (3 * kPeersLineSize);  // bytes, as the centred text estimates
  const auto more = [&](std::size_t shown) {
    return shown < peers.size() ? fmt::format(" (+{} more)", peers.size() - shown) : std::string();
  };
  std::string line = "peers:";
  std::size_t shown = 0;
  for (const std::string& peer : peers) {
    const std::string next = (shown > 0 ? ", " : " ") + shown_text(peer);
    if (line.size() + next.size() + more(shown + 1).size() > kLongest) break;
    line += next;
    ++shown;
  }
  return line + more(shown);
}

void LobbyScene::draw(const Shared& shared) const {
  using enum LobbyState;
  const bool is_waiting = state == SignalWaiting || state == GameConnecting;
  if (is_waiting || state == Browsing || state == JoinEntry) draw_multiplayer_header(shared);
  switch (state) {
    case Menu: draw_main_menu(*this, shared); break;
    case Browsing: draw_room_list(browser); break;
    case JoinEntry: draw_code_entry(browser); break;
    case SignalWaiting:
    case GameConnecting: draw_waiting_room(shared.room); break;
    case SkillTree: draw_skill_page(*this, shared); break;
    case Controls: draw_controls_page(controls, shared.bindings); break;
    case Settings: draw_settings_page(*this, shared); break;
  }
  if (is_waiting ? is_stranded(shared) : state != Menu) draw_button(kBackButton, "BACK", Highlight::Off, kTextDim);
  if (error && (state != SkillTree || skills.build)) draw_text_centered(*error, 700, 20, kBad);
}

}  // namespace client::scenes::lobby
