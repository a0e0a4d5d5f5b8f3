// The skill-tree overlay: in practice a click switches a node, in a campaign a held button buys it.
#include "client/src/scenes/battle/layout.hpp"
#include "client/src/scenes/battle/tree_layout.hpp"
#include "client/src/scenes/battle/update.hpp"

namespace client::scenes::battle {
namespace {

using game::systems::SkillNodeDef;

constexpr double kCompleteProgress = 0.999999;

const SkillNodeDef* node_under_mouse(const Shared& shared, const ServerFrame* frame, const InputFrame& input) {
  const TreeLayout* layout = tree_layout(shared, frame);
  const TreeLayoutNode* node = layout ? layout->node_at(input.mouse) : nullptr;
  return node ? node->def : nullptr;
}

void toggle_tree(BattleScene& scene, Shared& shared) {
  if (scene.tree.open) return close_skill_tree(scene);
  scene.tree.open = true;
  scene.shop.open = false;
  scene.shop.hold_digit.reset();
  scene.outgoing.buy_cancel = true;
  set_pause_menu(scene, shared, false);
}

bool may_buy(const BattleScene& scene, const Shared& shared, const ServerFrame& frame, const SkillNodeDef& node) {
  return node.cost > 0 && !tree_node_owned(scene, shared, node) && can_afford(frame, scene.team, node_price(node)) &&
         !shop_lock_reason(frame, shared.frame_source.arena(), shared.player_id, scene.team);
}

void hold_to_buy(BattleScene& scene, const Shared& shared, const ServerFrame& frame, const InputFrame& input) {
  const SkillNodeDef* node = node_under_mouse(shared, &frame, input);
  if (!input.left_down || !node || scene.tree.hold_node != node->id) release_tree_hold(scene);
  if (scene.tree.hold_node || !input.left_pressed || !node || !may_buy(scene, shared, frame, *node)) return;
  request_purchase(scene, fmt::format("{}{}", kSkillItemPrefix, node->id));
  scene.tree.hold_node = node->id;
}

void edit_sandbox_build(LocalFrameSource& practice, Shared& shared, const InputFrame& input) {
  if (input.clicked(kTreeResetButton)) {
    practice.reset_skill_build();
    shared.status = "practice skill tree: RESET to the stock character";
  } else if (const SkillNodeDef* node = input.left_pressed ? node_under_mouse(shared, nullptr, input) : nullptr) {
    shared.status = fmt::format("{}: {}", practice.toggle_skill_node(node->id) ? "ON" : "off", node->name);
  }
}

// A channel vanishes both when it completes and when it is cancelled. Only a completed one ran its time and was paid.
bool went_through(const NodePurchase& purchase, const ServerFrame& frame, std::optional<double> materials) {
  return static_cast<double>(frame.tick) >= purchase.due_tick && (!materials || materials < purchase.materials);
}

}  // namespace

void release_tree_hold(BattleScene& scene) {
  if (scene.tree.hold_node) scene.outgoing.buy_cancel = true;
  scene.tree.hold_node.reset();
}

void close_skill_tree(BattleScene& scene) {
  release_tree_hold(scene);
  scene.tree.open = false;
}

void handle_skill_tree(BattleScene& scene, Shared& shared, const InputFrame& input) {
  const ServerFrame* frame = shared.frame_source.current_frame();
  const bool sells = tree_sells_nodes(scene, shared);
  const bool ended = frame && frame->battle_ended;
  if (input.skill_tree && sells && !scene.match.match_over && !ended) toggle_tree(scene, shared);
  if (!scene.tree.open) return;

  scene.tree.mouse = input.mouse;
  if (input.clicked(kTreeCloseButton)) {
    close_skill_tree(scene);
  } else if (LocalFrameSource* practice = shared.frame_source.local()) {
    edit_sandbox_build(*practice, shared, input);
  } else if (sells && frame && !ended) {
    hold_to_buy(scene, shared, *frame, input);
  } else {
    release_tree_hold(scene);
  }
}

void watch_node_purchase(BattleScene& scene, const ServerFrame& frame, std::string_view player_id) {
  SkillTreeOverlay& tree = scene.tree;
  const std::optional<double> materials = team_materials(frame, scene.team);
  const protocol::BuyChannelInfo* channel = buy_channel_of(frame, player_id);
  std::optional<NodePurchase> running;
  if (channel && channel->item.starts_with(kSkillItemPrefix)) {
    running = NodePurchase{.node_id = channel->item.substr(kSkillItemPrefix.size()),
                           .due_tick = static_cast<double>(frame.tick) + channel->remaining_ms / game::utils::kTickMs,
                           .materials = materials};
    if (channel->progress >= kCompleteProgress) tree.bought.insert(running->node_id);
  }

  const std::optional<NodePurchase> before = std::exchange(tree.purchase, running);
  if (!before || (running && running->node_id == before->node_id)) return;
  if (went_through(*before, frame, materials)) tree.bought.insert(before->node_id);
  if (tree.hold_node == before->node_id) tree.hold_node.reset();
}

}  // namespace client::scenes::battle
