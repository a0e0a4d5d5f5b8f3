// Small questions about a frame, and the colours of classes and weapons, shared by the update, the HUD and the drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/gfx/color.hpp"
#include "protocol/src/frame.hpp"

namespace client::scenes::battle {

using game::types::TeamId;
using protocol::ArenaState;
using protocol::ServerFrame;
using protocol::ServerFrameUnit;

// A purchase of a skill node is named by this and the node's id.
inline constexpr std::string_view kSkillItemPrefix = "skill:";

Color class_tint(std::string_view unit_class);

struct WeaponColors {
  Color deep{};
  Color bright{};
};
WeaponColors weapon_colors(std::string_view weapon_type);

// How a melee hit is drawn.
struct ImpactStyle {
  bool marked = false;
  double fraction = 0.62;
  Vec2 scale{1.0, 1.0};  // of a stroke's length and width
  Vec2 offset;           // between strokes: radians, and distance
  double size = 1.0;
  bool turned = false;  // a thrust: the stroke is turned a quarter back
  bool alt_sweep = false;
  std::uint8_t strokes = 1;
  std::uint8_t dots = 0;
  std::uint8_t spikes = 0;

  bool operator==(const ImpactStyle&) const = default;
};
enum class HitKind : std::uint8_t { Normal, Critical };
// `source_class` is empty when the attacker is unknown.
ImpactStyle impact_for_character(std::string_view source_class, std::string_view weapon_type, HitKind kind);

// "Mid-Right" for the room "r1_2"; any id that names no row and column is its own label.
std::string grid_label(std::string_view room_id);

std::string_view room_effect_name(game::types::RoomCardType type);

inline bool is_alive(const ServerFrameUnit& unit) { return unit.deployed && unit.hp > 0.0; }

// These take a null arena before the first one arrives, and give null for "there is none".
const ServerFrameUnit* deployed_unit(const ServerFrame& frame, std::string_view id);
const ServerFrameUnit* living_unit(const ServerFrame& frame, std::string_view id);
const protocol::ServerFrameSwing* first_swing_of(const ServerFrame& frame, std::string_view id);
const protocol::ArenaRoom* room_at(const ArenaState* arena, Vec2 point);
const protocol::RespawnInfo* respawn_of(const ServerFrame& frame, std::string_view player_id);
const protocol::BuyChannelInfo* buy_channel_of(const ServerFrame& frame, std::string_view player_id);

// False only inside a campaign room that the fog of war hides.
bool position_visible(const ServerFrame& frame, const ArenaState* arena, double x, double y);

// By the campaign's team lists, or else the first half of the units is team A.
std::optional<TeamId> unit_team(const ServerFrame& frame, std::string_view id);

// The one who takes the player's orders, or null.
const std::string* computer_teammate(const ServerFrame& frame, std::string_view player_id);

// None without an economy, where everything is affordable. An unknown team counts as A.
std::optional<double> team_materials(const ServerFrame& frame, std::optional<TeamId> team);
bool can_afford(const ServerFrame& frame, std::optional<TeamId> team, double price);

// None while the player may buy.
std::optional<std::string_view> shop_lock_reason(const ServerFrame& frame, const ArenaState* arena,
                                                 std::string_view player_id, std::optional<TeamId> team);

}  // namespace client::scenes::battle
