// The lobby's skill tree as a star of branches around a hub. Clicking and drawing both go by these places.
#pragma once

#include <vector>

#include "client/src/geometry.hpp"
#include "game/src/systems/skill_tree.hpp"

namespace client::scenes::skill_tree_view {

using game::systems::SkillNodeDef;
using game::types::SkillBuild;
using game::types::SocketId;
using game::types::UnitClass;

// A keystone is a costly modifier.
enum class NodeShape : std::uint8_t { Hub, Stat, Modifier, Keystone, Socket };
NodeShape shape_of(const SkillNodeDef& node);

inline bool owns(const SkillBuild& build, const SkillNodeDef& node) {
  return node.owned_by_default() || build.has_node(node.id);
}

struct PlacedNode {
  const SkillNodeDef* def = nullptr;
  Vec2 at;

  constexpr Rect socket_box() const { return Rect::around(at, {84, 32}); }
};

// One for each node of the class's tree, in its order, moved by `pan`.
std::vector<PlacedNode> layout(UnitClass unit_class, Vec2 pan = {});

// A socket under the mouse wins; otherwise the nearest node in reach. Null when there is none.
const SkillNodeDef* hit_test(UnitClass unit_class, Vec2 mouse, Vec2 pan);

// The build's own augments that the class may put into the socket, in the order in which they were obtained.
std::vector<const game::systems::AugmentDef*> fitting_augments(const SkillBuild& build, SocketId socket,
                                                               UnitClass unit_class);
// Null for an empty socket, and for an augment that this client does not know.
const game::systems::AugmentDef* slotted_augment(const SkillBuild& build, SocketId socket);

}  // namespace client::scenes::skill_tree_view
