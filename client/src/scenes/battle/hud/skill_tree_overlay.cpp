// The skill tree over a running battle: a sandbox in practice, a shop in a campaign.
#include "client/src/scenes/battle/hud/parts.hpp"
#include "client/src/scenes/battle/layout.hpp"
#include "client/src/scenes/battle/tree_layout.hpp"

namespace client::scenes::battle::hud {
namespace {

constexpr int kNameSize = 11;

// The blank nearest to the middle, the earlier on a tie.
std::size_t middle_blank(std::string_view name) {
  const std::size_t middle = name.size() / 2;
  const std::size_t before = name.rfind(' ', middle);
  const std::size_t after = name.find(' ', middle);
  if (before == std::string_view::npos) return after;
  return after != std::string_view::npos && after - middle < middle - before ? after : before;
}

void draw_node_name(std::string_view name, Rect box, Color color) {
  if (measured_text_width(name, kNameSize) <= box.width - 12) {
    draw_text(name, box.corner() + Vec2{7, 8}, kNameSize, color);
    return;
  }
  const std::size_t blank = middle_blank(name);
  draw_text(name.substr(0, blank), box.corner() + Vec2{7, 5}, kNameSize, color);
  if (blank != std::string_view::npos) draw_text(name.substr(blank + 1), box.corner() + Vec2{7, 18}, kNameSize, color);
}

class TreeOverlay {
 public:
  TreeOverlay(const View& view, const TreeLayout& layout)
      : view_(view),
        layout_(layout),
        hovered_(layout.node_at(view.scene.tree.mouse)),
        is_shop_(tree_sells_nodes(view.scene, view.shared)) {}

  void draw() const {
    draw_heading();
    for (const auto& [parent, child] : layout_.tree->edges) draw_edge(layout_.find(parent), layout_.find(child));
    for (const TreeLayoutNode& node : layout_.nodes) draw_node(node);
    if (is_shop_) draw_purchase();
    draw_help();
    if (!is_shop_) draw_button(kTreeResetButton, "RESET TO STOCK", Highlight::Off, kTextDim);
    draw_button(kTreeCloseButton, "BACK", Highlight::Off, kAccent);
  }

 private:
  bool owns(const TreeLayoutNode& node) const { return tree_node_owned(view_.scene, view_.shared, *node.def); }

  void draw_heading() const {
    // The match goes on behind the shop, so it stays in sight.
    fill_rect(kScreen, shade(is_shop_ ? 140 : 246));
    draw_text_centered(is_shop_ ? "SKILL TREE  ·  HOLD A NODE TO BUY  ·  [T] close" : "SKILL TREE  ·  PRACTICE SANDBOX",
                       40, 30, kAccent);
    draw_text_centered(
        is_shop_ ? "same owned-zone / dead rules as the shop — match keeps running — release or move to cancel"
                 : "click any node to toggle it onto the live build — prerequisites are off in here",
        76, 13, kTextDim);
  }

  void draw_edge(const TreeLayoutNode* parent, const TreeLayoutNode* child) const {
    if (!parent || !child) return;
    const Vec2 start{parent->box.right(), parent->box.centre().y};
    const Vec2 end{child->box.x, child->box.centre().y};
    const double elbow = (start.x + end.x) / 2;
    const Color color = owns(*parent) ? rgba(77, 169, 255, 225) : rgba(50, 54, 66, 210);
    draw_line(start, {elbow, start.y}, 2, color);
    if (std::fabs(start.y - end.y) > 1) draw_line({elbow, start.y}, {elbow, end.y}, 2, color);
    draw_line({elbow, end.y}, end, 2, color);
  }

  void draw_node(const TreeLayoutNode& node) const {
    const Rect box = node.box;
    const bool is_root = node.def->id == layout_.tree->root;
    const bool is_owned = owns(node);
    const Color fill = is_root ? rgb(54, 28, 36) : is_owned ? rgb(18, 51, 36) : rgb(20, 22, 30);
    const Color outline = is_root ? kAccent : is_owned ? kGood : rgb(58, 63, 78);
    draw_box(box, fill, &node == hovered_ ? kTextBright : outline);

    if (const bool is_stat_node = box.width == box.height; is_stat_node) {
      if (is_owned) fill_rect(box.grown(-8), kGood);
      return;
    }
    draw_node_name(node.def->name, box, is_root || is_owned ? kTextBright : kTextDim);
    const double label_y = box.bottom() - 12;
    if (!node.def->wired) {
      draw_text("inert", {box.x + 7, label_y}, 9, kTextDim);
    } else if (node.def->cost > 0) {
      const std::string price = fmt::format("{:.0f}", is_shop_ ? node_price(*node.def) : node.def->cost);
      draw_text(price, {box.right() - 6 - measured_text_width(price, 9), label_y}, 9, kTextDim);
    }
  }

  void draw_purchase() const {
    const protocol::BuyChannelInfo* channel = buy_channel_of(view_.frame, view_.player_id());
    if (!channel || !channel->item.starts_with(kSkillItemPrefix)) return;
    if (const TreeLayoutNode* node = layout_.find(std::string_view(channel->item).substr(kSkillItemPrefix.size()))) {
      fill_rect(Rect{node->box.x, node->box.bottom() - 4, node->box.width, 4}.left_part(channel->progress), kGood);
    }
  }

  void draw_help() const {
    fill_rect({0, 838, kScreenWidth, 48}, rgba(16, 18, 24, 235));
    if (hovered_) {
      const game::systems::SkillNodeDef& node = *hovered_->def;
      const std::string price = is_shop_ && node.cost > 0 ? fmt::format("  ·  {:.0f} materials", node_price(node)) : "";
      draw_text(fmt::format("{}{}", node.name, price), {40, 846}, 14, kTextBright);
      draw_text(node.description, {40, 866}, 11, kTextDim);
      return;
    }
    const auto owned = std::ranges::count_if(layout_.nodes, [&](const TreeLayoutNode& node) { return owns(node); });
    draw_text(fmt::format("{} node{} on   ·   {}", owned, owned == 1 ? "" : "s",
                          is_shop_ ? "hold a node to buy it from the purse" : "hover a node for what it does"),
              {40, 856}, 12, kTextDim);
  }

  const View& view_;
  const TreeLayout& layout_;
  const TreeLayoutNode* hovered_;
  bool is_shop_;
};

}  // namespace

void draw_skill_tree_overlay(const View& view) {
  if (const TreeLayout* layout = tree_layout(view.shared, &view.frame)) TreeOverlay(view, *layout).draw();
}

}  // namespace client::scenes::battle::hud
