#include "client/src/scenes/battle/lookup.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "client/src/lists.hpp"
#include "client/src/scenes/battle/render/queries.hpp"
#include "client/src/text.hpp"

namespace client::scenes::battle {
namespace {

using gfx::rgb;

constexpr NamedRow<Color> kClassTints[] = {
    {"operator", rgb(255, 68, 85)},  {"assassin", rgb(255, 187, 68)}, {"dictator", rgb(102, 187, 255)},
    {"fighter", rgb(102, 238, 153)}, {"vampire", rgb(170, 102, 255)}, {"heiress", rgb(34, 68, 204)},
    {"witch", rgb(255, 85, 187)},    {"agent", rgb(102, 221, 204)},   {"star", rgb(255, 102, 204)},
};

constexpr WeaponColors kFistColors{rgb(51, 153, 85), rgb(170, 255, 204)};
constexpr WeaponColors kKatanaColors{rgb(85, 170, 238), rgb(204, 238, 255)};
constexpr NamedRow<WeaponColors> kWeaponColors[] = {
    {"sword", {rgb(34, 85, 170), rgb(68, 136, 255)}},
    {"spear", {rgb(136, 136, 170), rgb(221, 221, 255)}},
    {"knife", {rgb(216, 154, 30), rgb(255, 226, 138)}},
    {"fists", kFistColors},
    {"ironfists", kFistColors},
    {"claws", {rgb(138, 20, 60), rgb(204, 102, 238)}},
    {"saber", {rgb(36, 60, 119), rgb(184, 200, 232)}},
    {"bat", {rgb(102, 110, 122), rgb(216, 224, 234)}},
    {"whip", {rgb(43, 32, 54), rgb(170, 220, 255)}},
    {"hammer", {rgb(170, 85, 0), rgb(255, 136, 51)}},
    {"katana", kKatanaColors},
    {"sheathekatana", kKatanaColors},
    {"daggers", {rgb(170, 136, 0), rgb(255, 221, 68)}},
    {"chainsaw", {rgb(204, 34, 153), rgb(255, 102, 221)}},
    {"greatsword", {rgb(153, 30, 110), rgb(255, 138, 220)}},
};

constexpr NamedRow<ImpactStyle> kImpacts[] = {
    {"whip", {.scale = {1.0, 0.7}, .size = 0.85}},
    {"claws", {.scale = {1.0, 0.85}, .offset = {0.1, 7.0}, .strokes = 3}},
    {"spear", {.size = 1.1, .turned = true, .dots = 4}},
    {"hammer", {.size = 1.35, .dots = 6}},
    {"katana", {.size = 0.8}},
    {"sheathekatana", {.size = 0.8}},
    {"chainsaw", {.scale = {0.95, 1.7}, .size = 1.15, .dots = 9}},
    {"greatsword", {.scale = {1.15, 1.9}, .size = 1.5}},
};
constexpr NamedRow<ImpactStyle> kCriticalImpacts[] = {
    {"whip", {.scale = {1.0, 0.7}, .size = 1.3, .dots = 5}},
    {"saber", {.marked = true, .size = 1.1, .alt_sweep = true, .strokes = 2}},
    {"greatsword", {.scale = {1.15, 1.9}, .size = 1.9, .spikes = 8}},
};

std::vector<std::uint32_t> numbers_in_room_id(std::string_view id) {
  while (id.starts_with('r')) id.remove_prefix(1);
  std::vector<std::uint32_t> numbers;
  while (!id.empty()) {
    const std::string_view part = id.substr(0, id.find('_'));
    if (const auto number = parse_unsigned<std::uint32_t>(part)) numbers.push_back(*number);
    id.remove_prefix(std::min(id.size(), part.size() + 1));
  }
  return numbers;
}

bool team_holds_room_of(const ServerFrame& frame, const ArenaState* arena, const ServerFrameUnit& unit, TeamId team) {
  const protocol::ArenaRoom* room = room_at(arena, position_of(unit));
  if (!room || !frame.pvp_campaign || !frame.pvp_campaign->domination) return false;
  const auto* control =
      find_by(frame.pvp_campaign->domination->rooms, &game::types::RoomControlState::room_id, room->id);
  return control && control->owner == team;
}

}  // namespace

Color class_tint(std::string_view unit_class) { return look_up(kClassTints, unit_class).value_or(rgb(221, 238, 255)); }

WeaponColors weapon_colors(std::string_view weapon_type) {
  return look_up(kWeaponColors, weapon_type).value_or(WeaponColors{rgb(136, 170, 255), rgb(204, 221, 255)});
}

ImpactStyle impact_for_character(std::string_view source_class, std::string_view weapon_type, HitKind kind) {
  ImpactStyle style = look_up(kImpacts, weapon_type).value_or(ImpactStyle{});
  if (kind == HitKind::Critical) style = look_up(kCriticalImpacts, weapon_type).value_or(style);
  if (source_class == "maid_form" || source_class == "maid_form_bike") {
    style.marked = true;
    style.fraction = 0.55;
    style.strokes = 2;
  }
  return style;
}

std::string grid_label(std::string_view room_id) {
  constexpr std::array kRows{"Top", "Mid", "Bot", "?"};
  constexpr std::array kColumns{"Left", "Centre", "Right", "?"};
  const std::vector<std::uint32_t> numbers = numbers_in_room_id(room_id);
  if (numbers.size() != 2) return std::string(room_id);
  return fmt::format("{}-{}", kRows[std::min(numbers[0], 3U)], kColumns[std::min(numbers[1], 3U)]);
}

std::string_view room_effect_name(game::types::RoomCardType type) {
  constexpr std::array kNames{"AMBUSH", "INFIRMARY", "CHALLENGE",     "RESOURCE", "GOLDEN GUN",
                              "ARMORY", "ABILITY",   "SELF-DESTRUCT", "TELEPORT", "WARDEN"};
  return kNames[static_cast<std::size_t>(type)];
}

const ServerFrameUnit* deployed_unit(const ServerFrame& frame, std::string_view id) {
  const ServerFrameUnit* unit = frame.find_unit(id);
  return unit && unit->deployed ? unit : nullptr;
}

const ServerFrameUnit* living_unit(const ServerFrame& frame, std::string_view id) {
  const ServerFrameUnit* unit = frame.find_unit(id);
  return unit && is_alive(*unit) ? unit : nullptr;
}

const protocol::ServerFrameSwing* first_swing_of(const ServerFrame& frame, std::string_view id) {
  return find_by(frame.swings, &protocol::ServerFrameSwing::source_id, id);
}

const protocol::ArenaRoom* room_at(const ArenaState* arena, Vec2 point) {
  if (!arena) return nullptr;
  for (const protocol::ArenaRoom& room : items_of(arena->rooms)) {
    if (rect_of(room).contains(point)) return &room;
  }
  return nullptr;
}

const protocol::RespawnInfo* respawn_of(const ServerFrame& frame, std::string_view player_id) {
  if (!frame.pvp_campaign) return nullptr;
  return find_by(items_of(frame.pvp_campaign->respawns), &protocol::RespawnInfo::player_id, player_id);
}

const protocol::BuyChannelInfo* buy_channel_of(const ServerFrame& frame, std::string_view player_id) {
  if (!frame.pvp_campaign) return nullptr;
  return find_by(items_of(frame.pvp_campaign->buy_channels), &protocol::BuyChannelInfo::player_id, player_id);
}

bool position_visible(const ServerFrame& frame, const ArenaState* arena, double x, double y) {
  if (!frame.pvp_campaign) return true;
  const protocol::ArenaRoom* room = room_at(arena, {x, y});
  return !room || room->type == "entrance" || holds(frame.pvp_campaign->visible_rooms, room->id);
}

std::optional<TeamId> unit_team(const ServerFrame& frame, std::string_view id) {
  const auto& campaign = frame.pvp_campaign;
  if (campaign && !(campaign->team_a_player_ids.empty() && campaign->team_b_player_ids.empty())) {
    if (holds(campaign->team_a_player_ids, id)) return TeamId::A;
    if (holds(campaign->team_b_player_ids, id)) return TeamId::B;
    return std::nullopt;
  }
  const ServerFrameUnit* unit = frame.find_unit(id);
  if (!unit) return std::nullopt;
  return unit - frame.units.data() < (std::ssize(frame.units) + 1) / 2 ? TeamId::A : TeamId::B;
}

const std::string* computer_teammate(const ServerFrame& frame, std::string_view player_id) {
  const std::optional<TeamId> team = unit_team(frame, player_id);
  if (!team || !frame.pvp_campaign) return nullptr;
  const auto& ids = team == TeamId::A ? frame.pvp_campaign->team_a_player_ids : frame.pvp_campaign->team_b_player_ids;
  const auto found =
      std::ranges::find_if(ids, [&](const std::string& id) { return id.starts_with("ai-") && id != player_id; });
  return found == ids.end() ? nullptr : &*found;
}

std::optional<double> team_materials(const ServerFrame& frame, std::optional<TeamId> team) {
  if (!frame.pvp_campaign || !frame.pvp_campaign->economy) return std::nullopt;
  const auto& economy = *frame.pvp_campaign->economy;
  return team == TeamId::B ? economy.team_b_materials : economy.team_a_materials;
}

bool can_afford(const ServerFrame& frame, std::optional<TeamId> team, double price) {
  return team_materials(frame, team).value_or(price) >= price;
}

std::optional<std::string_view> shop_lock_reason(const ServerFrame& frame, const ArenaState* arena,
                                                 std::string_view player_id, std::optional<TeamId> team) {
  if (respawn_of(frame, player_id)) return std::nullopt;
  const ServerFrameUnit* unit = deployed_unit(frame, player_id);
  if (team && unit && team_holds_room_of(frame, arena, *unit, *team)) return std::nullopt;
  return "CONTROL THIS ZONE OR RESPAWN TO BUY";
}

}  // namespace client::scenes::battle
