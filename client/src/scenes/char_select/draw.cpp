#include <fmt/format.h>

#include "client/src/campaign_cast.hpp"
#include "client/src/campaign_launch.hpp"
#include "client/src/character_info.hpp"
#include "client/src/characters.hpp"
#include "client/src/lists.hpp"
#include "client/src/scenes/char_select/char_select_scene.hpp"
#include "client/src/scenes/char_select/layout.hpp"
#include "client/src/scenes/menu_art/text_fit.hpp"
#include "client/src/scenes/menu_art/widgets.hpp"

namespace client::scenes::char_select {
namespace {

using namespace gfx;
using namespace menu_art;
using characters::RosterEntry;

constexpr Vec2 kInfoColumn{520, 262};

// By the place in the peer list.
Color peer_color(std::size_t index) { return index == 0 ? kTeamAColor : index == 1 ? kInfo : kAccent; }

struct PlayerSlot {
  std::string label;
  Color label_color{};
  Color outline = kBorder;
  std::optional<std::size_t> character;
  std::string status;  // in place of the character when there is none
  Color status_color = kTextDim;
};

class SelectionPage {
 public:
  SelectionPage(const CharSelectScene& scene, const Shared& shared)
      : scene_(scene), shared_(shared), room_(shared.room), chosen_(characters::roster_entry(shared.character)) {}

  void draw() const {
    const bool browses = scene_.purpose == Selection::Browse;
    draw_text_centered(browses ? "CHARACTERS" : "SELECT YOUR FIGHTER", 20, 34, kAccent);
    draw_text_centered(subtitle(), 62, 16, kInfo);
    draw_button(kBackButton, "< BACK", Highlight::Off, kTextDim);
    for (std::size_t index = 0; index < characters::kRoster.size(); ++index) draw_roster_card(index);
    draw_large_portrait();
    if (browses) return draw_biography();

    if (room_.code) draw_text_ending_at("ROOM " + shown_text(*room_.code), {1240, 46}, 16, kTextDim);
    draw_pick_markers();
    draw_facts();
    const std::vector<PlayerSlot> slots = player_slots();
    for (std::size_t index = 0; index < slots.size(); ++index)
      draw_slot(slots[index], player_slot(index, slots.size()));
    draw_start_button();
  }

 private:
  std::string_view subtitle() const {
    switch (scene_.purpose) {
      case Selection::Browse: return "browse the roster and movesets";
      case Selection::OfflinePractice: return "PRACTICE";
      case Selection::OnlinePractice: return "PRACTICE ONLINE";
      case Selection::CampaignBattle: return "CAMPAIGN VS AI";
      case Selection::CampaignRun: return "CAMPAIGN RUN - PICK YOUR FIGHTER";
      case Selection::Room: break;
    }
    return display_name(room_.mode);
  }

  std::optional<Picture> portrait_of(const RosterEntry& entry) const {
    return select_portrait(entry.class_name,
                           shared_.alternate_portrait ? PortraitLook::Alternate : PortraitLook::Usual);
  }

  // The top square of the portrait.
  void draw_head(const RosterEntry& entry, Vec2 at, double side) const {
    const Rect box{at.x, at.y, side, side};
    if (const std::optional<Picture> portrait = portrait_of(entry)) {
      draw_picture(portrait->top_left({1, portrait->wideness()}), box);
    } else {
      draw_silhouette(box, at + Vec2{0.5, 0.36} * side, 0.2 * side,
                      {at.x + 0.18 * side, at.y + 0.56 * side, 0.64 * side, 0.44 * side});
    }
  }

  void draw_roster_card(std::size_t index) const {
    const RosterEntry& entry = characters::kRoster[index];
    const Rect card = roster_card(index);
    const bool selected = index == shared_.character;
    draw_box(card, selected ? kPanelLit : kPanel, selected ? kAccent : kBorder);
    if (selected) outline_rect(card.grown(2), kAccent);
    draw_head(entry, card.corner() + Vec2{12, 8}, 91);
    draw_text_around(entry.display_name, {card.x + 57, 203}, coarsely_shrunk_size(entry.display_name, 103, 18),
                     selected ? kTextBright : kTextDim);
  }

  void draw_pick_markers() const {
    std::array<int, characters::kRoster.size()> markers_on_card{};
    for (std::size_t peer = 0; const std::string& id : room_.peers) {
      const std::size_t* pick = room_.picks.find(id);
      if (pick) fill_circle({roster_card(*pick).x + 14 + 18 * markers_on_card[*pick]++, 110}, 6, peer_color(peer));
      ++peer;
    }
  }

  void draw_large_portrait() const {
    if (!draw_picture(portrait_of(chosen_), kLargePortrait)) {
      draw_silhouette(kLargePortrait, {300, 385}, 51, {210, 430, 180, 200});
      draw_text_around(chosen_.display_name, {300, 611}, 14, kTextDim);
    }
    outline_rect(kLargePortrait, kBorder);
  }

  void draw_name_banner(int width, int size) const {
    draw_box({kInfoColumn.x, kInfoColumn.y, width, 56}, rgb(139, 20, 28), kBorder);
    draw_text_fit(chosen_.display_name, kInfoColumn + Vec2{16, 12}, width - 32, size, kTextBright);
  }

  void draw_biography() const {
    const characters::CharacterInfo& info = characters::info_for(chosen_.unit_class);
    const double x = kInfoColumn.x;
    draw_name_banner(610, 34);
    draw_text_fit(info.tagline, {x, 332}, 610, 16, kInfo);
    int y = 362;
    for (const std::string_view line : info.description) draw_text(line, {x, std::exchange(y, y + 22)}, 15, kTextDim);
    draw_text("MOVESET", {x, y + 12}, 18, kAccent);
    for (y += 42; const auto& [name, text] : info.moveset) {
      draw_text(name, {x, y}, 16, kTextBright);
      draw_text_fit(text, {740, y + 1}, 540, 14, kTextDim);
      y += 26;
    }
  }

  void draw_facts() const {
    draw_name_banner(560, 40);
    const NamedRow<std::string_view> facts[] = {
        {"CLASS", chosen_.class_display_name}, {"MELEE", chosen_.melee_label}, {"RANGED", chosen_.ranged_label}};
    for (int y = 356; const auto& [label, value] : facts) {
      draw_text(label, {kInfoColumn.x, y}, 20, kTextDim);
      draw_text_fit(value, {650, y}, 430, 20, kTextBright);
      y += 40;
    }
  }

  void show_readiness(PlayerSlot& slot, bool ready) const {
    if (scene_.is_campaign_room(room_)) slot.status = "in room";
    if (scene_.is_classic_room(room_)) slot.status = ready ? "READY!" : "picking...";
    if (scene_.is_classic_room(room_) && ready) slot.status_color = kGood;
  }

  PlayerSlot computer_slot() const {
    PlayerSlot slot{.label = "AI OPPONENT", .label_color = peer_color(0), .status = "RANDOM CLASS"};
    const MenuChoices& choices = shared_.choices;
    if (const campaign_cast::CastEntry* foe = campaign_cast::opponent(choices.foe)) {
      slot.character = characters::index_for_class(*foe->class_name);
      slot.status = difficulty_label(scene_.purpose == Selection::CampaignRun ? choices.run_difficulty
                                                                              : choices.battle_difficulty);
      slot.status_color = kBad;
    }
    return slot;
  }

  PlayerSlot peer_slot(std::size_t index) const {
    PlayerSlot slot{.label = scene_.is_classic_room(room_) ? "OPPONENT" : fmt::format("P{}", index + 2),
                    .label_color = peer_color(index),
                    .status = "waiting for player..."};
    if (index < room_.peers.size()) {
      const std::string& peer = *std::next(room_.peers.begin(), static_cast<std::ptrdiff_t>(index));
      slot.character = room_.picks.value_or(peer, 0);
      show_readiness(slot, scene_.remote_ready.contains(peer));
    }
    return slot;
  }

  std::vector<PlayerSlot> player_slots() const {
    const bool in_campaign_room = scene_.is_campaign_room(room_);
    std::vector<PlayerSlot> slots{{in_campaign_room ? "P1 - YOU" : "YOU", kGood, kGood, shared_.character}};
    show_readiness(slots.front(), scene_.local_ready);
    if (scene_.is_campaign()) slots.push_back(computer_slot());
    if (scene_.purpose != Selection::Room) return slots;
    const std::size_t seats = in_campaign_room ? std::min(room_.capacity, kMostSlots) : 2;
    while (slots.size() < seats) slots.push_back(peer_slot(slots.size() - 1));
    return slots;
  }

  void draw_slot(const PlayerSlot& slot, Rect box) const {
    draw_box(box, kPanel, slot.outline);
    draw_text(slot.label, box.corner() + Vec2{12, 10}, 18, slot.label_color);
    draw_text(slot.status, box.corner() + (slot.character ? Vec2{80, 80} : Vec2{12, 56}), 16, slot.status_color);
    if (!slot.character) return;
    const RosterEntry& entry = characters::roster_entry(*slot.character);
    draw_head(entry, box.corner() + Vec2{12, 40}, 56);
    draw_text_fit(entry.display_name, box.corner() + Vec2{80, 48}, 158, 20, kTextBright);
  }

  // What the start button says while pressing it does nothing.
  std::optional<std::string_view> waiting_label() const {
    if (scene_.sent_start || scene_.awaits_server) return "STARTING...";
    if (scene_.local_ready) return "WAITING...";
    if (scene_.is_campaign_room(room_) && !room_.is_full()) return "WAITING FOR PLAYERS";
    return std::nullopt;
  }

  std::string start_label() const {
    if (scene_.is_practice()) return "START PRACTICE";
    if (scene_.purpose == Selection::CampaignRun) return fmt::format("START RUN ({} ROUNDS)", kRunRounds);
    return scene_.is_classic_room(room_) ? "READY" : "START CAMPAIGN";
  }

  void draw_start_button() const {
    if (scene_.is_campaign_room(room_) && !room_.is_host) {
      draw_text_centered("waiting for host...", 866, 20, kTextDim);
    } else if (const std::optional<std::string_view> waiting = waiting_label()) {
      draw_button(kStartButton, *waiting, Highlight::On, kTextDim);
    } else {
      draw_button(kStartButton, start_label(), Highlight::Off, kGood);
    }
    if (scene_.purpose == Selection::CampaignRun) {
      draw_text_centered("room select > battle > upgrade > battle", 920, 14, kTextDim);
    }
  }

  const CharSelectScene& scene_;
  const Shared& shared_;
  const Room& room_;
  const RosterEntry& chosen_;
};

}  // namespace

void CharSelectScene::draw(const Shared& shared) const { SelectionPage(*this, shared).draw(); }

}  // namespace client::scenes::char_select
