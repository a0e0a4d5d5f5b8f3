#include "client/src/scenes/skill_tree_view/layout.hpp"

#include <array>
#include <limits>
#include <utility>

#include "client/src/lists.hpp"

namespace client::scenes::skill_tree_view {
namespace {

using game::systems::AugmentDef;
using game::systems::NodeKind;
using game::systems::SkillTreeDef;
namespace skill_tree = game::systems::skill_tree;

constexpr Vec2 kHub{640, 585};
constexpr double kChainStep = 48.0;
constexpr std::uint32_t kKeystoneCost = 4;

struct Heading {
  Vec2 direction;
  double distance = 0.0;
};

// By socket. A socket turns its branch; every other node carries straight on.
constexpr std::array<Heading, 7> kSocketHeadings{{{{-0.85, -0.53}, 100},
                                                  {{0, -1}, 100},
                                                  {{-0.6, 0.8}, 100},
                                                  {{0.6, 0.8}, 100},
                                                  {{0.85, -0.53}, 100},
                                                  {{-0.72, 0.7}, 58},
                                                  {{0.72, 0.7}, 58}}};

void place_branch(const SkillTreeDef& tree, const SkillNodeDef& node, Vec2 at, Vec2 direction,
                  std::vector<PlacedNode>& placed) {
  placed[static_cast<std::size_t>(&node - tree.nodes.data())] = {&node, at};
  for (const auto& [parent, child_id] : tree.edges) {
    if (parent != node.id) continue;
    const SkillNodeDef& child = *tree.find(child_id);
    const Heading heading = child.effect.kind == NodeKind::Socket
                                ? kSocketHeadings[std::to_underlying(child.effect.socket)]
                                : Heading{direction, kChainStep};
    place_branch(tree, child, at + heading.direction * heading.distance, heading.direction, placed);
  }
}

double reach_of(NodeShape shape) { return shape == NodeShape::Stat ? 13 : shape == NodeShape::Modifier ? 17 : 21; }

}  // namespace

NodeShape shape_of(const SkillNodeDef& node) {
  switch (node.effect.kind) {
    case NodeKind::Start: return NodeShape::Hub;
    case NodeKind::Socket: return NodeShape::Socket;
    case NodeKind::Modifier: return node.cost >= kKeystoneCost ? NodeShape::Keystone : NodeShape::Modifier;
    default: return NodeShape::Stat;
  }
}

std::vector<PlacedNode> layout(UnitClass unit_class, Vec2 pan) {
  const SkillTreeDef& tree = skill_tree::tree_for_class(unit_class);
  std::vector<PlacedNode> placed(tree.nodes.size());
  place_branch(tree, *tree.find(tree.root), kHub + pan, {0, -1}, placed);
  return placed;
}

const SkillNodeDef* hit_test(UnitClass unit_class, Vec2 mouse, Vec2 pan) {
  const SkillNodeDef* nearest = nullptr;
  double nearest_gap = std::numeric_limits<double>::infinity();
  for (const PlacedNode& node : layout(unit_class, pan)) {
    const NodeShape shape = shape_of(*node.def);
    const double gap = (mouse - node.at).length();
    if (shape == NodeShape::Socket) {
      if (node.socket_box().contains(mouse)) return node.def;
    } else if (gap <= reach_of(shape) && gap < nearest_gap) {
      nearest = node.def;
      nearest_gap = gap;
    }
  }
  return nearest;
}

std::vector<const AugmentDef*> fitting_augments(const SkillBuild& build, SocketId socket, UnitClass unit_class) {
  const std::vector<const AugmentDef*> of_class = skill_tree::augments_for_class(unit_class);
  std::vector<const AugmentDef*> fitting;
  for (const std::string& id : build.owned_augments) {
    const AugmentDef* augment = skill_tree::get_augment(id);
    if (holds(of_class, augment) && augment->socket == socket && !holds(fitting, augment)) fitting.push_back(augment);
  }
  return fitting;
}

const AugmentDef* slotted_augment(const SkillBuild& build, SocketId socket) {
  return build.slotted[socket] ? skill_tree::get_augment(*build.slotted[socket]) : nullptr;
}

}  // namespace client::scenes::skill_tree_view
