#include <fmt/format.h>

#include "client/src/campaign_cast.hpp"
#include "client/src/lists.hpp"
#include "client/src/scenes/menu_art/text_fit.hpp"
#include "client/src/scenes/menu_art/widgets.hpp"
#include "client/src/scenes/skill_tree_view/view.hpp"
#include "client/src/text.hpp"
#include "game/src/systems/special_moves.hpp"

namespace client::scenes::skill_tree_view {
namespace {

using namespace gfx;
using namespace menu_art;
namespace skill_tree = game::systems::skill_tree;

constexpr int kCaptionWidth = 96;
constexpr Color kLocked = rgb(122, 126, 142);

struct NodeLook {
  std::string_view key;  // ends the name of its picture
  Color color{};
};
constexpr NodeLook kHoveredLook{"selected", kWhite};
// By standing.
constexpr std::array<NodeLook, 4> kNodeLooks{
    {{"owned", kGood}, {"available", kInfo}, {"available", rgb(46, 116, 140)}, {"locked", kLocked}}};

struct LinkLook {
  std::string_view frame;
  Color tint{};
  Color line{};
  double line_width = 0.0;
};
// By the number of owned ends.
constexpr std::array<LinkLook, 3> kLinkLooks{{
    {"skill_link_straight_locked", with_alpha(kLocked, 229), with_alpha(kLocked, 140), 2},
    {"skill_link_straight", with_alpha(kInfo, 204), with_alpha(kInfo, 114), 2},
    {"skill_link_straight", with_alpha(kGood, 242), with_alpha(kGood, 191), 3},
}};

constexpr std::pair<SocketId, Vec2> kBranchPlates[] = {{SocketId::SpecialB, {748, 214}},
                                                       {SocketId::SpecialA, {300, 250}},
                                                       {SocketId::Super, {1020, 250}},
                                                       {SocketId::SpecialC, {220, 820}},
                                                       {SocketId::Ranged, {900, 820}}};

Rect square_at(Vec2 centre, double side) { return Rect::around(centre, {side, side}); }

void draw_link(Vec2 from, Vec2 to, const LinkLook& look) {
  const std::optional<Picture> picture = campaign_art(look.frame);
  if (!picture) return draw_line(from, to, look.line_width, look.line);
  const double length = (to - from).length();
  const double copies = std::fmax(std::round(length / 32), 1);
  for (int i = 0; i < copies; ++i) {
    draw_picture_centered(picture, lerp(from, to, (i + 0.5) / copies), Vec2{length / copies, 12}, (to - from).angle(),
                          look.tint);
  }
}

class TreePainter {
 public:
  TreePainter(const TreeOwner& owner, const SkillNodeDef* hovered, Vec2 pan)
      : owner_(owner), hovered_(hovered), pan_(pan), nodes_(layout(owner.character.unit_class, pan)) {}

  void draw() const {
    draw_links();
    for (const PlacedNode& node : nodes_) {
      const NodeShape shape = shape_of(*node.def);
      if (shape == NodeShape::Hub) draw_hub(node.at);
      if (shape == NodeShape::Stat) draw_stat(node);
      if (shape == NodeShape::Modifier || shape == NodeShape::Keystone) draw_modifier(node);
    }
    for (const PlacedNode& node : nodes_) {
      if (shape_of(*node.def) == NodeShape::Socket) draw_socket(node);
    }
    for (const auto& [socket, corner] : kBranchPlates) draw_branch_plate(socket, corner + pan_);
  }

 private:
  bool is_owned(const PlacedNode& node) const { return owns(owner_.build, *node.def); }

  NodeLook look_of(const PlacedNode& node) const {
    return node.def == hovered_ ? kHoveredLook : kNodeLooks[std::to_underlying(owner_.standing_of(*node.def))];
  }

  void draw_links() const {
    const game::systems::SkillTreeDef& tree = skill_tree::tree_for_class(owner_.character.unit_class);
    for (const auto& [parent, child] : tree.edges) {
      const PlacedNode& from = *find_by(nodes_, &PlacedNode::def, tree.find(parent));
      const PlacedNode& to = *find_by(nodes_, &PlacedNode::def, tree.find(child));
      draw_link(from.at, to.at, kLinkLooks[is_owned(from) + is_owned(to)]);
    }
  }

  void draw_hub(Vec2 at) const {
    if (!draw_picture(campaign_art("skill_hub"), square_at(at, 72), rgb(255, 232, 176))) {
      fill_circle(at, 16, kPanelLit);
      for (const double radius : {16, 15}) outline_circle(at, radius, kAccent);
    }
    draw_text_fit_around(owner_.character.display_name, at + Vec2{0, -5}, 30, 10, kAccent);
  }

  void draw_stat(const PlacedNode& node) const {
    const auto [key, color] = look_of(node);
    if (draw_picture(campaign_art(fmt::format("skill_node_small_{}", key)), square_at(node.at, 24), color)) return;
    fill_circle(node.at, 8, kPanel);
    outline_circle(node.at, 8, color);
    if (is_owned(node)) fill_circle(node.at, 5, with_alpha(kGood, 204));
  }

  // Below the node, unless a socket or its caption is there: then beside it, away from the hub.
  Vec2 caption_place(const PlacedNode& node, double side) const {
    const double half_width = std::min(estimated_text_width(node.def->name, 10), kCaptionWidth) / 2.0;
    const Vec2 below = node.at + Vec2{0, side / 2 + 2};
    const bool is_covered = std::ranges::any_of(nodes_, [&](const PlacedNode& other) {
      const Rect box = other.socket_box();
      return shape_of(*other.def) == NodeShape::Socket &&
             Rect{box.x - half_width, box.y - 28, box.width + 2 * half_width, box.height + 28}.contains(below);
    });
    const double outward = node.at.x < nodes_.front().at.x ? -1 : 1;
    return is_covered ? node.at + Vec2{outward * (side / 2 + half_width), -5} : below;
  }

  void draw_modifier(const PlacedNode& node) const {
    const auto [key, color] = look_of(node);
    const bool is_keystone = shape_of(*node.def) == NodeShape::Keystone;
    const double side = is_keystone ? 56 : 40;
    const double radius = is_keystone ? 16 : 12;
    if (!draw_picture(campaign_art(fmt::format("skill_node_{}_{}", is_keystone ? "key" : "mod", key)),
                      square_at(node.at, side), is_keystone && key == "owned" ? rgb(255, 200, 102) : color)) {
      fill_polygon(node.at, 4, radius, 0, kPanel);
      for (const double rim : {radius, radius - 1}) outline_polygon(node.at, 4, rim, 0, color);
      if (is_owned(node)) fill_polygon(node.at, 4, radius - 4, 0, with_alpha(kGood, 165));
    }
    draw_text_fit_around(node.def->name, caption_place(node, side), kCaptionWidth, 10,
                         is_owned(node) ? kTextBright : kTextDim);
    if (!node.def->wired) outline_circle(node.at + Vec2{radius, -radius}, 3, kAccent);
  }

  // Says whether the art had it.
  bool draw_socket_frame(const PlacedNode& node, const game::systems::AugmentDef* augment) const {
    const NodeLook frame = node.def == hovered_ ? kHoveredLook
                           : augment            ? NodeLook{"filled", rgb(221, 230, 200)}
                           : is_owned(node)     ? NodeLook{"empty", rgb(168, 182, 204)}
                                                : NodeLook{"locked", rgb(90, 98, 116)};
    const auto picture = campaign_art(fmt::format("skill_socket_{}", frame.key));
    if (draw_picture(picture, Rect::around(node.at, {96, 44}), frame.color)) return true;
    draw_box(node.socket_box(), augment ? kPanelLit : kPanel, look_of(node).color);
    if (augment || node.def == hovered_) outline_rect(node.socket_box().grown(-1), look_of(node).color);
    return false;
  }

  void draw_socket(const PlacedNode& node) const {
    const SocketId socket = node.def->effect.socket;
    const game::systems::AugmentDef* augment = slotted_augment(owner_.build, socket);
    const bool on_light_frame = draw_socket_frame(node, augment);
    if (!node.def->owned_by_default()) {
      draw_picture(campaign_art("skill_socket_mech_tag"), Rect{-52, -26, 24, 24}.moved(node.at), kAccent);
    }
    draw_text_fit_around(socket_display_name(owner_.character, socket), node.at + Vec2{0, -34}, 94, 10, kTextDim);

    const auto draw_status = [&](std::string_view text, Color color) {
      draw_text_fit_around(text, node.at + Vec2{0, -5}, 70, 12, color);
    };
    if (!is_owned(node)) {
      return draw_status(fmt::format("LOCKED [{}]", node.def->cost), with_alpha(look_of(node).color, 229));
    }
    const Color ink = on_light_frame ? rgb(34, 34, 42) : augment ? kGood : kTextDim;
    draw_status(!augment ? "EMPTY" : augment == &skill_tree::base_augment(socket) ? "EQUIPPED" : augment->name, ink);
  }

  void draw_branch_plate(SocketId socket, Vec2 corner) const {
    const auto is_that_socket = [&](const PlacedNode& node) {
      return shape_of(*node.def) == NodeShape::Socket && node.def->effect.socket == socket;
    };
    if (std::ranges::none_of(nodes_, is_that_socket)) return;
    draw_picture(campaign_art("skill_branch_plate"), {corner.x, corner.y, 160, 28});
    draw_text_fit_around(socket_label(socket), corner + Vec2{80, 9}, 136, 11, kAccent);
  }

  const TreeOwner& owner_;
  const SkillNodeDef* hovered_;
  Vec2 pan_;
  std::vector<PlacedNode> nodes_;
};

}  // namespace

NodeStanding TreeOwner::standing_of(const SkillNodeDef& node) const {
  if (owns(build, node)) return NodeStanding::Owned;
  const auto cost = skill_tree::can_buy_node(build, node.id, points, character.unit_class);
  if (cost) return NodeStanding::Affordable;
  return cost.error() == game::systems::BuyNodeError::NotEnoughPoints ? NodeStanding::TooDear : NodeStanding::Locked;
}

std::string_view socket_label(SocketId socket) {
  constexpr std::array kLabels{"SPECIAL A", "SPECIAL B", "SPECIAL C", "RANGED", "SUPER", "PERFECT LINK", "SHADOW BANK"};
  return kLabels[std::to_underlying(socket)];
}

std::string socket_display_name(const characters::RosterEntry& character, SocketId socket) {
  if (socket <= SocketId::SpecialC) {
    const auto slot = static_cast<game::types::SpecialSlot>(socket);
    return upper_case(game::systems::get_special_def(character.unit_class, slot).name);
  }
  return std::string(socket == SocketId::Super ? characters::super_display(character.class_name).title
                                               : socket_label(socket));
}

void draw_tree(const TreeOwner& owner, const SkillNodeDef* hovered, Vec2 pan) {
  TreePainter(owner, hovered, pan).draw();
}

void draw_points_badge(std::uint32_t points, const std::optional<std::string>& note) {
  const std::string text = fmt::format("{} PTS LEFT", points);
  if (draw_picture(campaign_art("skill_points_badge"), {580, 126, 120, 44})) {
    draw_text_fit_around(text, {657, 142}, 66, 12, kAccent);
  } else {
    draw_text_fit_around(text, {640, 142}, 104, 16, kAccent);
  }
  if (note) draw_text(*note, {712, 142}, 12, kBad);
}

void draw_keeper_panel() {
  constexpr Rect kPortrait{1016, 38, 78, 98};
  const campaign_cast::CastEntry& keeper = campaign_cast::mechanic();
  draw_box({1008, 30, 264, 114}, kPanel, kBorder);
  if (!draw_picture(select_portrait(keeper.portrait_key), kPortrait)) fill_rect(kPortrait, kPortraitBox);
  outline_rect(kPortrait, kBorder);
  draw_text(upper_case(keeper.name), {1104, 40}, 14, kAccent);
  draw_text("the workshop keeper", {1104, 60}, 10, kTextDim);
  for (int y = 80; const std::string& line : wrap("\"Bring me parts, I'll bring you power.\"", 10, 160)) {
    draw_text(line, {1104, std::exchange(y, y + 14)}, 10, kTextBright);
  }
}

}  // namespace client::scenes::skill_tree_view
