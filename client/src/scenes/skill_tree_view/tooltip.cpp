#include <fmt/format.h>
#include <fmt/ranges.h>

#include "client/src/scenes/menu_art/text_fit.hpp"
#include "client/src/scenes/menu_art/widgets.hpp"
#include "client/src/scenes/skill_tree_view/view.hpp"
#include "client/src/text.hpp"

namespace client::scenes::skill_tree_view {
namespace {

using namespace gfx;
using namespace menu_art;
using game::systems::AugmentDef;
using Lines = std::vector<TipLine>;

constexpr Color kCaution = rgb(221, 136, 68);
constexpr int kBoxWidth = 330;
constexpr int kPadding = 10;
constexpr int kLineGap = 4;
constexpr int kScreenMargin = 8;
constexpr int kCapHeight = 20;  // of the pictures at the top and the bottom

// By socket.
constexpr std::array<std::string_view, 7> kSocketExplanations{
    "The E-key special slot. Whatever augment sits here becomes your special A; empty = no special A at all.",
    "The F-key special slot. Whatever augment sits here becomes your special B; empty = no special B at all.",
    "The V-key special slot. Whatever augment sits here becomes your special C; empty = no special C at all.",
    "The ranged-mode slot (Shift fire). Empty = no ranged attack; the slotted augment defines the weapon.",
    "The super slot (Q). Empty = no super; the slotted augment defines what the full meter unleashes.",
    "Mechanic socket: the just-frame link-cancel system. Buy the socket, then slot its augment to switch the mechanic "
    "on.",
    "Mechanic socket: banking half-shadows outside the super. Buy the socket, then slot its augment to switch the "
    "mechanic on."};

void add_paragraph(Lines& lines, std::string_view text, int size, Color color) {
  for (std::string& line : wrap(text, size, kBoxWidth - 2 * kPadding)) lines.push_back({std::move(line), size, color});
}

TipLine standing_line(const TreeOwner& owner, const SkillNodeDef& node) {
  if (node.owned_by_default()) return {"owned from the start", 11, kTextDim};
  switch (owner.standing_of(node)) {
    case NodeStanding::Owned: return {fmt::format("OWNED  (cost {} pt)", node.cost), 11, kGood};
    case NodeStanding::Affordable:
      return {fmt::format("cost {} pt - click to buy ({} available)", node.cost, owner.points), 11, kInfo};
    case NodeStanding::TooDear:
      return {fmt::format("cost {} pt - not enough points ({} available)", node.cost, owner.points), 11, kCaution};
    case NodeStanding::Locked: break;
  }
  return {fmt::format("cost {} pt - locked: no owned node connects here yet", node.cost), 11, kTextDim};
}

void add_slotted(Lines& lines, const AugmentDef* augment, SocketId socket) {
  if (!augment) {
    add_paragraph(lines, "EMPTY - slot an augment to enable this capability.", 11, kCaution);
  } else if (augment == &game::systems::skill_tree::base_augment(socket)) {
    lines.push_back({"EQUIPPED: the stock move", 12, kGood});
    add_paragraph(lines,
                  "Every character starts with this socket filled — the tree can only ADD to it, never take it away. "
                  "The stock move grants no bonus of its own.",
                  11, kTextBright);
  } else {
    lines.push_back({fmt::format("SLOTTED: {}", augment->name), 12, kGood});
    add_paragraph(lines, augment->description, 11, kTextBright);
    if (augment->passive_text.empty()) return;
    add_paragraph(lines, fmt::format("slotted bonus: {}", augment->passive_text), 11, kInfo);
  }
}

std::string alternates(const TreeOwner& owner, SocketId socket) {
  std::vector<std::string_view> names;
  for (const AugmentDef* augment : fitting_augments(owner.build, socket, owner.character.unit_class)) {
    names.push_back(augment->name);
  }
  if (names.size() < 2 && owner.character.unit_class != UnitClass::Operator) {
    return fmt::format("{} has no alternates for this socket yet", owner.character.display_name);
  }
  if (names.empty()) return "no owned augments fit this socket";
  return fmt::format("click to cycle: {} > empty", fmt::join(names, " > "));
}

void add_socket(Lines& lines, const TreeOwner& owner, SocketId socket) {
  lines.push_back(
      {fmt::format("{} - {}", socket_label(socket), socket_display_name(owner.character, socket)), 11, kAccent});
  add_paragraph(lines, kSocketExplanations[std::to_underlying(socket)], 11, kTextDim);
  lines.push_back({.size = 6});
  add_slotted(lines, slotted_augment(owner.build, socket), socket);
  add_paragraph(lines, alternates(owner, socket), 10, kTextDim);
}

void draw_background(Rect box) {
  if (!draw_picture(campaign_art("ui_camp_tip_top"), {box.x, box.y, box.width, kCapHeight})) {
    return draw_box(box, rgba(14, 14, 22, 242), kAccent);
  }
  const Rect middle{box.x, box.y + kCapHeight, box.width, std::fmax(box.height - 2 * kCapHeight, 0)};
  tile_campaign_art("ui_camp_tip_mid", middle);
  draw_picture(campaign_art("ui_camp_tip_bot"), {box.x, middle.bottom(), box.width, kCapHeight});
}

}  // namespace

Lines tooltip_lines(const TreeOwner& owner, const SkillNodeDef& node) {
  Lines lines{{upper_case(node.name), 14, kAccent}, standing_line(owner, node)};
  add_paragraph(lines, node.description, 12, kTextBright);
  if (node.effect.kind == game::systems::NodeKind::Modifier && !node.wired) {
    add_paragraph(lines, "Registry content: purchasable, but its effect is not wired into the sim yet.", 11, kAccent);
  }
  if (shape_of(node) == NodeShape::Socket) add_socket(lines, owner, node.effect.socket);
  return lines;
}

Rect tooltip_box(Vec2 mouse, double height) {
  const Rect allowed = kScreen.grown(-kScreenMargin);
  Rect box{mouse.x + 18, mouse.y + 12, kBoxWidth, height};
  if (box.right() > allowed.right()) box.x = mouse.x - 12 - kBoxWidth;
  box.x = std::fmax(box.x, allowed.x);
  if (box.bottom() > allowed.bottom()) box.y = std::fmax(allowed.bottom() - height, allowed.y);
  return box;
}

void draw_tooltip(const TreeOwner& owner, const SkillNodeDef& node, Vec2 mouse) {
  const Lines lines = tooltip_lines(owner, node);
  double height = 2 * kPadding;
  for (const TipLine& line : lines) height += line.size + kLineGap;
  const Rect box = tooltip_box(mouse, height);
  draw_background(box);
  for (Vec2 at = box.corner() + Vec2{kPadding, kPadding}; const TipLine& line : lines) {
    draw_text(line.text, at, line.size, line.color);
    at.y += line.size + kLineGap;
  }
}

}  // namespace client::scenes::skill_tree_view
