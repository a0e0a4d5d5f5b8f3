#include "client/src/scenes/placement/placement_scene.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "client/src/characters.hpp"
#include "client/src/lists.hpp"
#include "client/src/scenes/menu_common.hpp"
#include "client/src/scenes/placement/layout.hpp"

namespace client::scenes::placement {
namespace {

namespace client_msg = protocol::client_msg;
namespace server_msg = protocol::server_msg;

constexpr double kAutoReadyMs = 1500.0;  // before the end, so that the server hears of it in time
constexpr std::string_view kAllPlaced = "All rooms placed! Waiting for opponent...";

bool is_cheap(GridPosition cell) { return cell.row == kStartCell.row || cell.col == kStartCell.col; }

void set_skill_picks(PlacementScene& scene, const std::vector<std::string>& ids) {
  scene.skill_picks = {};
  for (const std::string& id : ids) {
    const SpecialSkill* skill = game::systems::special_skills::get_skill(id);
    if (skill) scene.skill_picks[std::to_underlying(skill->slot)] = skill;
  }
}

void send_skill_picks(const PlacementScene& scene, Shared& shared) {
  shared.chosen_skills = scene.picked_skill_ids();
  shared.send(client_msg::PickSkills{shared.chosen_skills});
}

void send_ready(PlacementScene& scene, Shared& shared) {
  if (std::exchange(scene.ready_sent, true)) return;
  send_skill_picks(scene, shared);
  shared.send(client_msg::PlacementReady{});
  scene.status = "READY - waiting for the other players...";
}

const RoomCardDef& move_to_cell(PlacementScene& scene, std::optional<RoomCardDef>& slot, GridPosition cell) {
  scene.placed.push_back({cell, *std::exchange(slot, std::nullopt)});
  return scene.placed.back().card;
}

// The cell is free, and the slot holds a card that the budget covers.
void place_card(PlacementScene& scene, Shared& shared, std::optional<RoomCardDef>& slot, GridPosition cell) {
  const RoomCardDef& card = move_to_cell(scene, slot, cell);
  shared.send(client_msg::PlaceCard{card.id, cell});
  scene.budget -= card_cost(card, cell);
  scene.selected_slot.reset();
  scene.status = scene.is_grid_full() ? kAllPlaced
                                      : fmt::format("Placed {}! {} cell(s) remaining", card.name,
                                                    scene.cells.size() - scene.placed.size());
}

// Null when the budget covers none.
std::optional<RoomCardDef>* cheapest_slot(PlacementScene& scene, GridPosition cell) {
  std::optional<RoomCardDef>* cheapest = nullptr;
  for (std::optional<RoomCardDef>& slot : scene.hand) {
    if (!slot || card_cost(*slot, cell) > scene.budget) continue;
    if (!cheapest || card_cost(*slot, cell) < card_cost(**cheapest, cell)) cheapest = &slot;
  }
  return cheapest;
}

void auto_place(PlacementScene& scene, Shared& shared) {
  scene.selected_slot.reset();
  if (scene.is_grid_full()) return;
  scene.status = "Not enough budget to auto-place any more rooms.";  // unless a placement says otherwise
  for (const bool cheap : {true, false}) {
    for (const GridPosition cell : scene.cells) {
      if (is_cheap(cell) != cheap || scene.card_on(cell)) continue;
      if (std::optional<RoomCardDef>* slot = cheapest_slot(scene, cell)) place_card(scene, shared, *slot, cell);
    }
  }
}

void confirm_placement(PlacementScene& scene, const server_msg::CardPlaced& confirmed) {
  scene.budget = confirmed.remaining_budget;
  if (scene.card_on(confirmed.position)) return;
  const auto slot =
      std::ranges::find_if(scene.hand, [&](const auto& card) { return card && card->id == confirmed.card_id; });
  if (slot != scene.hand.end()) move_to_cell(scene, *slot, confirmed.position);
  if (scene.is_grid_full()) scene.status = kAllPlaced;
}

void hear(PlacementScene& scene, Shared& shared, const protocol::ServerMessage& message) {
  if (const auto* start = message.as<server_msg::PlacementStart>()) {
    scene = PlacementScene(*start);
    shared.chosen_skills = scene.picked_skill_ids();
    shared.status = "Placement phase";
  } else if (const auto* ready = message.as<server_msg::PlacementReady>()) {
    scene.ready_players.add(ready->player_id);
    if (ready->player_id != shared.player_id) scene.status = shown_text(ready->player_id) + " is ready!";
  } else if (const auto* confirmed = message.as<server_msg::CardPlaced>()) {
    confirm_placement(scene, *confirmed);
  } else if (const auto* opponent = message.as<server_msg::OpponentPlaced>()) {
    scene.opponent_placed.add(opponent->position);
  } else if (const auto* picks = message.as<server_msg::SkillsPicked>();
             picks && picks->player_id == shared.player_id) {
    set_skill_picks(scene, picks->skill_ids);
    shared.chosen_skills = scene.picked_skill_ids();
  } else if (const auto* error = message.as<server_msg::Error>()) {
    shared.status = error_status(error->message);
  }
}

void run_clock(PlacementScene& scene, Shared& shared, double dt_ms) {
  std::optional<CampaignRun>& run = shared.campaign_run;
  if (!std::exchange(scene.deadline_set, true) && run) {
    run->enter_phase(RunPhase::RoomSelect);
    if (scene.time_limit_ms > 0.0) run->deadline = shared.now + *scene.time_limit_ms;
  }
  if (!scene.time_limit_ms) return;
  scene.time_left_ms = std::fmax(scene.time_left_ms - dt_ms, 0.0);
  if (scene.ready_sent || scene.time_left_ms > kAutoReadyMs) return;

  scene.auto_readied = true;
  auto_place(scene, shared);
  send_ready(scene, shared);
  scene.status = "TIME - placed what the budget allowed and readied up";
  if (run) run->deadline.reset();
}

const SpecialSkill* skill_at(const Shared& shared, Vec2 mouse) {
  for (const SkillRow& row : skill_rows(characters::roster_entry(shared.character).unit_class)) {
    for (const SkillOption& option : row.options) {
      if (option.box.contains(mouse)) return option.skill;
    }
  }
  return nullptr;
}

void click_skill(PlacementScene& scene, Shared& shared, const SpecialSkill& skill) {
  const SpecialSkill*& pick = scene.skill_picks[std::to_underlying(skill.slot)];
  pick = pick == &skill ? nullptr : &skill;
  scene.status = fmt::format("Skill {}: {}", pick ? "picked" : "removed", skill.name);
  send_skill_picks(scene, shared);
}

void click_hand(PlacementScene& scene, std::size_t index) {
  const std::optional<RoomCardDef>& card = scene.hand[index];
  if (!card) return;
  if (scene.selected_slot == index) {
    scene.selected_slot.reset();
    scene.status = kPlacingHint;
  } else {
    scene.selected_slot = index;
    scene.status = fmt::format("Selected: {} ({}) — click a cell to place", card->name, type_label(card->type));
  }
}

void click_cell(PlacementScene& scene, Shared& shared, GridPosition cell) {
  const RoomCardDef* card = scene.selected_card();
  if (!card) {
    scene.status = "Select a card first!";
  } else if (scene.card_on(cell)) {
    scene.status = "Cell already occupied!";
  } else if (const double cost = card_cost(*card, cell); cost > scene.budget) {
    scene.status = fmt::format("Not enough budget! Need {:.0f}, have {:.0f}", cost, scene.budget);
  } else {
    place_card(scene, shared, scene.hand[*scene.selected_slot], cell);
  }
}

void click(PlacementScene& scene, Shared& shared, Vec2 mouse) {
  const auto slot_box = [&](std::size_t index) { return hand_slot(index, scene.hand.size()); };
  const auto own_cell_box = [&](std::size_t index) { return cell_box(scene.cells[index]); };
  if (kAutoButton.contains(mouse) && !scene.is_grid_full()) {
    auto_place(scene, shared);
  } else if (kReadyPlate.contains(mouse)) {
    send_ready(scene, shared);
  } else if (const SpecialSkill* skill = skill_at(shared, mouse)) {
    click_skill(scene, shared, *skill);
  } else if (const auto slot = index_at(mouse, scene.hand.size(), slot_box)) {
    click_hand(scene, *slot);
  } else if (const auto cell = index_at(mouse, scene.cells.size(), own_cell_box)) {
    click_cell(scene, shared, scene.cells[*cell]);
  }
}

}  // namespace

double card_cost(const RoomCardDef& card, GridPosition cell) {
  return std::ceil(((is_cheap(cell) ? 0.75 : 1.5) * card.base_cost) * (0.2 * card.strength + 0.7));
}

std::string_view type_label(game::types::RoomCardType type) {
  constexpr std::array kLabels{"AMBUSH", "HEAL", "CAGE", "MANA", "GOLD", "ARMS", "POWER", "BOMB", "WARP", "WARDEN"};
  return kLabels[std::to_underlying(type)];
}

PlacementScene::PlacementScene(const server_msg::PlacementStart& start)
    : team(start.team),
      team_a_ids(start.team_a_player_ids),
      team_b_ids(start.team_b_player_ids),
      versus(shown_text(fmt::format("A: {}   vs   B: {}", fmt::join(team_a_ids, ", "), fmt::join(team_b_ids, ", ")))),
      cells(start.cells),
      hand(start.hand.begin(), start.hand.end()),
      budget(start.budget),
      time_limit_ms(start.time_limit_ms),
      time_left_ms(start.time_limit_ms.value_or(0.0)) {
  for (std::optional<RoomCardDef>& card : hand) card->name = shown_text(card->name);  // only ever shown
  set_skill_picks(*this, start.skills);
}

const RoomCardDef* PlacementScene::card_on(GridPosition cell) const {
  const PlacedCard* found = find_by(placed, &PlacedCard::cell, cell);
  return found ? &found->card : nullptr;
}

const RoomCardDef* PlacementScene::selected_card() const {
  return selected_slot && hand[*selected_slot] ? &*hand[*selected_slot] : nullptr;
}

std::vector<std::string> PlacementScene::picked_skill_ids() const {
  std::vector<std::string> ids;
  for (const SpecialSkill* skill : skill_picks) {
    if (skill) ids.emplace_back(skill->id);
  }
  return ids;
}

AwaitedKinds PlacementScene::awaited() const {
  static constexpr std::string_view kGame[] = {server_msg::BattleStart::kTag,    server_msg::PlacementStart::kTag,
                                               server_msg::PlacementReady::kTag, server_msg::CardPlaced::kTag,
                                               server_msg::OpponentPlaced::kTag, server_msg::SkillsPicked::kTag,
                                               server_msg::Error::kTag};
  return {.game = kGame};
}

NextScene PlacementScene::update(Shared& shared, SceneFrame& frame) {
  while (const auto message = frame.server_messages.take()) {
    if (message->is<server_msg::BattleStart>()) {
      if (shared.campaign_run) shared.campaign_run->enter_phase(RunPhase::Battle);
      shared.status = "Battle started";
      return make_battle();
    }
    hear(*this, shared, *message);
  }
  if (!shared.game && frame.input.clicked(kLeaveButton)) {
    shared.exit_to_lobby();
    return make_lobby();
  }

  if (frame.has_action<action::PlaceCardsAuto>()) auto_place(*this, shared);
  if (frame.has_action<action::PlacementReady>()) send_ready(*this, shared);
  run_clock(*this, shared, frame.dt);
  mouse = frame.input.mouse;
  if (frame.input.clicked(kScreen)) click(*this, shared, mouse);
  return nullptr;
}

game::json::Value PlacementScene::observable() const {
  using game::json::Value;
  return {{"placementStarted", true},
          {"team", game::json::name_of(team)},
          {"budget", budget},
          {"handLeft", std::ranges::count_if(hand, [](const auto& slot) { return slot.has_value(); })},
          {"cells", cells.size()},
          {"placed", placed.size()},
          {"gridFull", is_grid_full()},
          {"waitingForOpponent", is_grid_full()},
          {"opponentPlaced", opponent_placed.size()},
          {"timeLeftMs", time_left_ms},
          {"timeLimitMs", or_null(time_limit_ms)},
          {"autoReadied", auto_readied},
          {"readySent", ready_sent},
          {"readyPlayers", std::vector<std::string>(ready_players.begin(), ready_players.end())},
          {"selectedCard", selected_card() ? Value(selected_card()->id) : Value()},
          {"skillPicks", picked_skill_ids()}};
}

}  // namespace client::scenes::placement

client::scenes::NextScene client::scenes::make_placement(const protocol::server_msg::PlacementStart& start) {
  return std::make_unique<placement::PlacementScene>(start);
}
