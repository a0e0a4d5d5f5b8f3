// Drawing the lobby's skill tree, its tooltip and the panels around it.
#pragma once

#include <string>
#include <vector>

#include "client/src/characters.hpp"
#include "client/src/gfx/color.hpp"
#include "client/src/scenes/skill_tree_view/layout.hpp"

namespace client::scenes::skill_tree_view {

enum class NodeStanding : std::uint8_t { Owned, Affordable, TooDear, Locked };

// Whose tree is shown, and how far they have come.
struct TreeOwner {
  const characters::RosterEntry& character;
  const SkillBuild& build;
  std::uint32_t points = 0;  // unspent

  NodeStanding standing_of(const SkillNodeDef& node) const;
};

// "SPECIAL A"
std::string_view socket_label(SocketId socket);
// The character's own name for what the socket holds.
std::string socket_display_name(const characters::RosterEntry& character, SocketId socket);

// `hovered` may be null.
void draw_tree(const TreeOwner& owner, const SkillNodeDef* hovered, Vec2 pan);
void draw_points_badge(std::uint32_t points, const std::optional<std::string>& note);
void draw_keeper_panel();

struct TipLine {
  std::string text;
  int size = 0;
  Color color{};
};
std::vector<TipLine> tooltip_lines(const TreeOwner& owner, const SkillNodeDef& node);
// Beside the mouse, and within the screen.
Rect tooltip_box(Vec2 mouse, double height);
void draw_tooltip(const TreeOwner& owner, const SkillNodeDef& node, Vec2 mouse);

}  // namespace client::scenes::skill_tree_view
