#include "client/src/scenes/lobby/layout.hpp"

#include "client/src/campaign_launch.hpp"

namespace client::scenes::lobby {
namespace {

using menu_art::Suit;

static_assert(kRunRounds == 9, "the entry's label names it");
constexpr MenuEntry kMainEntries[] = {
    {Entry::CampaignBattle, "CAMPAIGN VS AI", Suit::Maple},
    {Entry::CampaignRun, "CAMPAIGN RUN x9", Suit::Pine},
    {Entry::Practice, "PRACTICE", Suit::Cherry},
    {Entry::Multiplayer, "MULTIPLAYER", Suit::Wisteria},
    {Entry::Characters, "CHARACTERS", Suit::Chrysanth},
    {Entry::Controls, "CONTROLS", Suit::Rain},
    {Entry::Settings, "SETTINGS", Suit::Disc},
};

constexpr MenuEntry kMultiplayerEntries[] = {
    {Entry::CreateRoom, "CREATE ROOM", Suit::Peony},
    {Entry::BrowseRooms, "BROWSE ROOMS", Suit::Iris},
    {Entry::JoinByCode, "JOIN BY CODE", Suit::Willow},
    {Entry::Back, "BACK", Suit::Paulownia},
};

constexpr Chip chip(Option option, int y, int height) { return {option, {374, y, 114, height}}; }

}  // namespace

std::span<const MenuEntry> open_entries(const MainMenu& menu) {
  if (menu.multiplayer_open) return kMultiplayerEntries;
  return kMainEntries;
}

std::vector<Chip> shown_chips(const MainMenu& menu, const MenuChoices& choices) {
  if (menu.multiplayer_open) return {chip(Option::RoomMode, 208, 26)};
  std::vector chips{chip(Option::BattleDifficulty, 196, 24), chip(Option::TeamSize, 222, 24),
                    chip(Option::RunDifficulty, 255, 20), chip(Option::Foe, 276, 20),
                    chip(Option::PracticeOnline, 340, 24)};
  if (choices.is_2v2) chips.insert(chips.end(), {chip(Option::SecondFoe, 297, 20), chip(Option::Ally, 318, 20)});
  return chips;
}

}  // namespace client::scenes::lobby
