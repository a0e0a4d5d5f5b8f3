// The phase before a campaign round: room cards go from the hand onto the player's cells of the map, within a budget,
// and special skills are picked. Every step takes effect at once and is told to the server.
#pragma once

#include <array>

#include "client/src/scenes/scene.hpp"
#include "client/src/shared.hpp"
#include "game/src/systems/special_skills.hpp"

namespace client::scenes::placement {

using game::systems::SpecialSkill;
using game::types::GridPosition;
using game::types::RoomCardDef;

inline constexpr std::string_view kPlacingHint = "Select a card, then click a cell to place it";

// A corner costs twice as much as any other cell.
double card_cost(const RoomCardDef& card, GridPosition cell);
// "AMBUSH"
std::string_view type_label(game::types::RoomCardType type);

struct CellHash {
  std::size_t operator()(GridPosition cell) const {
    return std::hash<std::uint64_t>{}((std::uint64_t{cell.row} << 32U) | cell.col);
  }
};

struct PlacedCard {
  GridPosition cell;
  RoomCardDef card;
};

struct PlacementScene final : Scene {
  explicit PlacementScene(const protocol::server_msg::PlacementStart& start);

  game::types::TeamId team{};
  std::vector<std::string> team_a_ids;
  std::vector<std::string> team_b_ids;
  std::string versus;               // the teams' players, as the heading shows them
  std::vector<GridPosition> cells;  // the player's own

  std::vector<std::optional<RoomCardDef>> hand;  // a placed card leaves its slot empty
  std::optional<std::size_t> selected_slot;
  double budget = 0.0;
  std::vector<PlacedCard> placed;
  UniqueList<GridPosition, CellHash> opponent_placed;
  std::array<const SpecialSkill*, 3> skill_picks{};  // by special slot; null for none

  UniqueList<std::string> ready_players;
  bool ready_sent = false;
  std::optional<double> time_limit_ms;
  double time_left_ms = 0.0;
  bool deadline_set = false;  // in the campaign run
  bool auto_readied = false;

  std::string status{kPlacingHint};
  Vec2 mouse;

  bool is_grid_full() const { return !cells.empty() && placed.size() >= cells.size(); }
  // These two are null when there is none.
  const RoomCardDef* card_on(GridPosition cell) const;
  const RoomCardDef* selected_card() const;
  std::vector<std::string> picked_skill_ids() const;

  std::string_view name() const override { return "Placement"; }
  audio::MusicTrack music() const override { return audio::MusicTrack::Hub; }
  NextScene update(Shared& shared, SceneFrame& frame) override;
  void draw(const Shared& shared) const override;
  game::json::Value observable() const override;
  AwaitedKinds awaited() const override;
};

}  // namespace client::scenes::placement
