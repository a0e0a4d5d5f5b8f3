#include <fmt/format.h>

#include "client/src/campaign_cast.hpp"
#include "client/src/campaign_launch.hpp"
#include "client/src/characters.hpp"
#include "client/src/scenes/lobby/draw.hpp"
#include "client/src/scenes/menu_art/backdrop.hpp"

namespace client::scenes::lobby {
namespace {

using namespace gfx;
using namespace menu_art;

void draw_next_foe(std::size_t choice) {
  constexpr Rect kPlaque{988, 790, 236, 92};
  const campaign_cast::CastEntry* foe = campaign_cast::opponent(choice);
  if (!foe) return draw_foe_plaque(kPlaque, std::nullopt, "RANDOM CLASS", "any champion may answer", kInfo);
  draw_foe_plaque(kPlaque, select_portrait(foe->portrait_key), upper_case(foe->name), foe->description,
                  foe->side == campaign_cast::Side::Court ? kBad : kGood);
}

void draw_entries(const MainMenu& menu, const Shared& shared) {
  for (std::size_t index = 0; const auto& [entry, label, suit] : open_entries(menu)) {
    std::optional<double> flash;
    if (menu.pending && menu.pending->index == index)
      flash = (shared.now - menu.pending->since) / PendingEntry::kDelayMs;
    draw_card(entry_box(index), entry == Entry::CampaignBattle && shared.campaign_run ? "STARTING..." : label, suit,
              highlight_if(index == menu.cursor || flash), flash);
    ++index;
  }
}

std::string_view teammate_name(std::size_t choice) {
  if (choice == 0) return "RANDOM";
  return characters::roster_entry(characters::index_for_class(kTeammateClasses[choice - 1])).display_name;
}

std::pair<std::string, Color> chip_caption(Option option, const MainMenu& menu, const MenuChoices& choices) {
  switch (option) {
    case Option::BattleDifficulty: return {difficulty_label(choices.battle_difficulty), kInfo};
    case Option::TeamSize: return {choices.is_2v2 ? "MODE: 2V2" : "MODE: 1V1", kInfo};
    case Option::RunDifficulty: return {difficulty_label(choices.run_difficulty), kInfo};
    case Option::Foe: return {campaign_cast::opponent_label(choices.foe), kInfo};
    case Option::SecondFoe: return {fmt::format("FOE 2: {}", teammate_name(choices.second_foe)), kBad};
    case Option::Ally: return {fmt::format("ALLY: {}", teammate_name(choices.ally)), kGood};
    case Option::PracticeOnline: return {menu.practice_online ? "ONLINE" : "OFFLINE", kInfo};
    case Option::RoomMode: break;
  }
  return {std::string(display_name(menu.mode)), menu.mode == RoomMode::Classic ? kInfo : kGood};
}

void draw_medic(Difficulty difficulty) {
  constexpr Rect kPortrait{42, 852, 44, 56};
  // By difficulty.
  constexpr std::array kRemarks{"Take it slow, okay? I'll patch you up.", "Standard sortie. Come home whole.",
                                "Hard?! ...I'll ready the big bandages."};
  const campaign_cast::CastEntry& medic = campaign_cast::medic();
  if (!draw_picture(select_portrait(medic.portrait_key), kPortrait))
    draw_silhouette(kPortrait, {64, 871}, 7.48, {50, 877, 26, 28});
  outline_rect(kPortrait, kBorder);
  draw_text(upper_case(medic.name), {96, 854}, 12, kGood);
  draw_text_fit(kRemarks[std::to_underlying(difficulty)], {96, 872}, 388, 12, kTextDim);
}

}  // namespace

void draw_main_menu(const LobbyScene& scene, const Shared& shared) {
  const MainMenu& menu = scene.menu;
  draw_backdrop({500, 0, 780, 960}, shared.now);
  draw_next_foe(shared.choices.foe);
  draw_title({42, 46});
  if (menu.multiplayer_open) draw_text("MULTIPLAYER", {150, 132}, 14, kTextDim);
  draw_text_fit(shared.status, {42, 154}, 438, 14, kTextDim);
  draw_text("playing as " + shared.player_name, {42, 174}, 12, kTextDim);

  draw_entries(menu, shared);
  for (const auto& [option, box] : shown_chips(menu, shared.choices)) {
    const auto [text, color] = chip_caption(option, menu, shared.choices);
    draw_chip(box, text, highlight_if(box.contains(scene.mouse)), color);
  }
  draw_medic(shared.choices.battle_difficulty);
  draw_text(menu.multiplayer_open ? "arrows + enter navigate  -  ESC backs out"
                                  : "arrows + enter navigate  -  click a chip to cycle it",
            {42, 912}, 11, kTextDim);
}

}  // namespace client::scenes::lobby
