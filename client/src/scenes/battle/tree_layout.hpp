// The battle's skill-tree overlay as boxes on the screen. Clicking and drawing both go by these.
#pragma once

#include <string_view>
#include <vector>

#include "client/src/scenes/battle/lookup.hpp"
#include "game/src/systems/skill_tree.hpp"

namespace client {
struct Shared;
}

namespace client::scenes::battle {

struct BattleScene;

struct TreeLayoutNode {
  const game::systems::SkillNodeDef* def = nullptr;
  Rect box;  // small for a stat node
};

// The root is at the left, and a node's first child continues its row.
struct TreeLayout {
  const game::systems::SkillTreeDef* tree = nullptr;
  std::vector<TreeLayoutNode> nodes;

  // Null when there is none. A box includes all its edges.
  const TreeLayoutNode* node_at(Vec2 point) const;
  const TreeLayoutNode* find(std::string_view id) const;
};

// Laid out on first use.
const TreeLayout& tree_layout_for(game::types::UnitClass unit_class);
// The local player's. Null online while the frame, which may be null too, does not hold the player's unit.
const TreeLayout* tree_layout(const Shared& shared, const ServerFrame* frame);

bool tree_node_owned(const BattleScene& scene, const Shared& shared, const game::systems::SkillNodeDef& node);
// Whether the tree is a shop, as in an online campaign, and not the sandbox of practice.
bool tree_sells_nodes(const BattleScene& scene, const Shared& shared);
// In materials.
double node_price(const game::systems::SkillNodeDef& node);

}  // namespace client::scenes::battle
