#include "client/src/scenes/battle/tree_layout.hpp"

#include <algorithm>
#include <map>

#include "client/src/characters.hpp"
#include "client/src/lists.hpp"
#include "client/src/scenes/battle/battle_scene.hpp"
#include "client/src/shared.hpp"
#include "game/src/systems/combat_shop.hpp"

namespace client::scenes::battle {
namespace {

using game::systems::SkillEdge;
using game::systems::SkillNodeDef;
using game::systems::SkillTreeDef;
namespace skill_tree = game::systems::skill_tree;

constexpr Vec2 kBigBox{138, 40};
constexpr Vec2 kSmallBox{24, 24};
constexpr Rect kTreeArea{40, 118, 1200, 708};
constexpr double kColumnGap = 12.0;
constexpr double kRowPitch = 74.0;

struct Slot {
  const SkillNodeDef* def = nullptr;
  std::size_t depth = 0;
  double row = 0.0;

  Vec2 size() const { return def->effect.is_stat() ? kSmallBox : kBigBox; }
};

struct Placement {
  const SkillTreeDef& tree;
  std::vector<Slot> slots = {};
  double row_count = 0.0;

  // Without a row to continue, the node opens a new one.
  void place(const SkillNodeDef* def, std::size_t depth, std::optional<double> continued_row) {
    if (!def || find_by(slots, &Slot::def, def)) return;
    const double row = continued_row ? *continued_row : row_count++;
    slots.push_back({def, depth, row});
    std::optional<double> first_childs_row = row;
    for (const SkillEdge& edge : tree.edges) {
      if (edge.parent == def->id)
        place(tree.find(edge.child), depth + 1, std::exchange(first_childs_row, std::nullopt));
    }
  }

  void centre_root_on_its_children() {
    double last_row = 0.0;  // the first child is on row 0
    for (const Slot& slot : slots) {
      if (slot.depth == 1) last_row = std::max(last_row, slot.row);
    }
    slots.front().row = last_row / 2.0;
  }
};

TreeLayout lay_out(const SkillTreeDef& tree) {
  Placement placement{tree};
  placement.place(tree.find(tree.root), 0, std::nullopt);
  placement.centre_root_on_its_children();
  for (const SkillNodeDef& node : tree.nodes) {
    if (!find_by(placement.slots, &Slot::def, &node)) placement.slots.push_back({&node, 0, placement.row_count++});
  }

  std::vector<double> widths(tree.nodes.size());
  for (const Slot& slot : placement.slots) widths[slot.depth] = std::max(widths[slot.depth], slot.size().x);
  std::vector<double> lefts{kTreeArea.x};
  for (const double width : widths) lefts.push_back(lefts.back() + width + kColumnGap);
  const double top = kTreeArea.y + std::max((kTreeArea.height - placement.row_count * kRowPitch) / 2.0, 0.0);

  TreeLayout layout{.tree = &tree};
  for (const Slot& slot : placement.slots) {
    const Vec2 centre{lefts[slot.depth] + widths[slot.depth] / 2.0, top + slot.row * kRowPitch + kBigBox.y / 2.0};
    layout.nodes.push_back({slot.def, Rect::around(centre, slot.size())});
  }
  return layout;
}

}  // namespace

const TreeLayoutNode* TreeLayout::node_at(Vec2 point) const {
  const auto hit = std::ranges::find_if(nodes, [&](const TreeLayoutNode& node) {
    return point.x >= node.box.x && point.x <= node.box.right() && point.y >= node.box.y &&
           point.y <= node.box.bottom();
  });
  return hit == nodes.end() ? nullptr : &*hit;
}

const TreeLayoutNode* TreeLayout::find(std::string_view id) const {
  return find_by(nodes, &TreeLayoutNode::def, tree->find(id));
}

const TreeLayout& tree_layout_for(game::types::UnitClass unit_class) {
  static std::map<const SkillTreeDef*, TreeLayout> layouts;
  const SkillTreeDef& tree = skill_tree::tree_for_class(unit_class);
  const auto [entry, is_new] = layouts.try_emplace(&tree);
  if (is_new) entry->second = lay_out(tree);
  return entry->second;
}

const TreeLayout* tree_layout(const Shared& shared, const ServerFrame* frame) {
  const LocalFrameSource* practice = shared.frame_source.local();
  const ServerFrameUnit* unit = frame ? frame->find_unit(shared.player_id) : nullptr;
  if (!practice && !unit) return nullptr;
  const std::size_t character = practice ? practice->character() : characters::index_for_class(unit->unit_class);
  return &tree_layout_for(characters::roster_entry(character).unit_class);
}

bool tree_node_owned(const BattleScene& scene, const Shared& shared, const SkillNodeDef& node) {
  if (const LocalFrameSource* practice = shared.frame_source.local()) {
    return practice->skill_build() && practice->skill_build()->has_node(node.id);
  }
  return node.owned_by_default() || skill_tree::is_default_granted_node(node.id) || scene.tree.bought.contains(node.id);
}

bool tree_sells_nodes(const BattleScene& scene, const Shared& shared) {
  return scene.campaign && !shared.frame_source.local();
}

double node_price(const SkillNodeDef& node) { return node.cost * game::systems::kMaterialsPerSkillPoint; }

}  // namespace client::scenes::battle
