// The main menu, its multiplayer entries and the chips beside them.
#include "client/src/campaign_cast.hpp"
#include "client/src/campaign_launch.hpp"
#include "client/src/lists.hpp"
#include "client/src/scenes/lobby/update.hpp"

namespace client::scenes::lobby {
namespace {

void close_multiplayer(MainMenu& menu) {
  menu.multiplayer_open = false;
  const std::span<const MenuEntry> entries = open_entries(menu);
  menu.cursor = static_cast<std::size_t>(find_by(entries, &MenuEntry::entry, Entry::Multiplayer) - entries.data());
}

NextScene activate(LobbyScene& scene, Shared& shared, Entry entry) {
  switch (entry) {
    case Entry::CampaignBattle: return make_char_select(Selection::CampaignBattle);
    case Entry::CampaignRun: return make_char_select(Selection::CampaignRun);
    case Entry::Practice:
      return make_char_select(scene.menu.practice_online ? Selection::OnlinePractice : Selection::OfflinePractice);
    case Entry::Characters: return make_char_select(Selection::Browse);
    case Entry::Multiplayer:
      scene.menu.multiplayer_open = true;
      scene.menu.cursor = 0;
      break;
    case Entry::Controls: scene.state = LobbyState::Controls; break;
    case Entry::Settings: open_settings(scene); break;
    case Entry::CreateRoom: create_room(scene, shared); break;
    case Entry::BrowseRooms: browse_rooms(scene, shared, Joining::ByChoice); break;
    case Entry::JoinByCode:
      scene.state = LobbyState::JoinEntry;
      scene.browser.typed_code.clear();
      break;
    case Entry::Back: close_multiplayer(scene.menu); break;
  }
  return nullptr;
}

void cycle(Option option, MainMenu& menu, MenuChoices& choices) {
  const auto next_or_random = [](std::size_t& choice, std::size_t count) { choice = stepped(choice, 1, count + 1); };
  switch (option) {
    case Option::BattleDifficulty: choices.battle_difficulty = next_of(choices.battle_difficulty); break;
    case Option::TeamSize: choices.is_2v2 = !choices.is_2v2; break;
    case Option::RunDifficulty: choices.run_difficulty = next_of(choices.run_difficulty); break;
    case Option::Foe: next_or_random(choices.foe, campaign_cast::kSelectableCount); break;
    case Option::SecondFoe: next_or_random(choices.second_foe, kTeammateClasses.size()); break;
    case Option::Ally: next_or_random(choices.ally, kTeammateClasses.size()); break;
    case Option::PracticeOnline: menu.practice_online = !menu.practice_online; break;
    case Option::RoomMode: menu.mode = next_of(menu.mode); break;
  }
}

}  // namespace

NextScene steer_menu(LobbyScene& scene, Shared& shared, const InputFrame& input, const Navigation& navigation) {
  MainMenu& menu = scene.menu;
  const std::span<const MenuEntry> entries = open_entries(menu);
  if (navigation.mouse_moved_to) {
    menu.cursor = index_at(*navigation.mouse_moved_to, entries.size(), entry_box).value_or(menu.cursor);
  }
  if (menu.pending) {
    if (shared.now - menu.pending->since < PendingEntry::kDelayMs) return nullptr;
    return activate(scene, shared, entries[std::exchange(menu.pending, std::nullopt)->index].entry);
  }

  menu.cursor = stepped(menu.cursor, navigation.down, entries.size());
  if (input.enter) {
    menu.pending = {menu.cursor, shared.now};
    shared.audio.play(audio::SfxKind::MenuSelect);
  } else if (input.escape && menu.multiplayer_open) {
    close_multiplayer(menu);
  }
  return nullptr;
}

void click_menu(MainMenu& menu, Shared& shared, Vec2 mouse) {
  for (const Chip& chip : shown_chips(menu, shared.choices)) {
    if (chip.box.contains(mouse)) return cycle(chip.option, menu, shared.choices);
  }
  const std::optional<std::size_t> index = index_at(mouse, open_entries(menu).size(), entry_box);
  if (!index || menu.pending) return;
  menu.cursor = *index;
  menu.pending = {*index, shared.now};
}

}  // namespace client::scenes::lobby
