#include "client/src/scenes/battle/render/rooms.hpp"

#include <fmt/format.h>

#include "client/src/scenes/battle/render/figures.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/swing3d.hpp"
#include "client/src/scenes/battle/render/tiles.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;
using game::types::RoomControlState;
using game::types::TeamId;
using protocol::ArenaRoom;
using protocol::PvpCampaignFrame;
using protocol::RoomEffectInfo;

struct CardLook {
  std::string_view label;
  Color color{};
  std::string_view dungeon_floor;
  std::string_view motif;  // names the flat view's floor and props
  std::array<std::string_view, 4> props;
};

// In the order of RoomCardType.
constexpr std::array<CardLook, 10> kCardLooks{{
    {"AMBUSH", rgb(170, 68, 68), "floor_maple", "pine", {"crates", "stump", "logpile", "barricade"}},
    {"INFIRMARY", rgb(68, 170, 102), "floor_peony", "cherry", {"table", "lantern", "cushion", "screen"}},
    {"CHALLENGE", rgb(153, 68, 170), "floor_iris", "wisteria", {"gate", "trellis", "lattice", "chainpost"}},
    {"RESOURCE", rgb(51, 153, 170), "floor_chrysanth", "iris", {"basin", "well", "reeds", "channel"}},
    {"GOLDEN GUN", rgb(204, 170, 51), "floor_paulownia", "chrysanth", {"gunstand", "pedestal", "standard", "offerbox"}},
    {"ARMORY", rgb(204, 119, 51), "floor_pine", "peony", {"rack", "swordstand", "armour", "spearbarrel"}},
    {"ABILITY", rgb(85, 170, 68), "floor_wisteria", "maple", {"leafdrift", "bellpost", "chimepost", "scrollrack"}},
    {"SELF-DESTRUCT", rgb(221, 85, 34), "floor_rain", "paulownia", {"brazier", "oiljar", "crackedslab", "charredbeam"}},
    {"TELEPORT", rgb(102, 102, 221), "floor_willow", "willow", {"torii", "marker", "stonering", "shimenawa"}},
    {"WARDEN", kBossColor, "floor_cherry", "rain", {"throne", "banner", "taiko", "sandbags"}},
}};

const CardLook& look_of(const RoomEffectInfo& effect) { return kCardLooks.at(static_cast<std::size_t>(effect.type)); }

const RoomEffectInfo* effect_of(const ArenaRoom& room, const PvpCampaignFrame* campaign) {
  return campaign ? find_by(campaign->room_effects, &RoomEffectInfo::room_id, room.id) : nullptr;
}

const RoomControlState* control_of(const ArenaRoom& room, const PvpCampaignFrame* campaign) {
  if (!campaign || !campaign->domination) return nullptr;
  return find_by(campaign->domination->rooms, &RoomControlState::room_id, room.id);
}

bool is_entrance(const ArenaRoom& room) { return room.type == "entrance"; }
bool is_start(const ArenaRoom& room) { return is_entrance(room) || room.id == "plaza"; }

bool draw_card_floor(const CardLook& card, std::uint64_t seed, Rect area, double scale) {
  const double size = kTileSize * scale;
  const auto tiles = TileSet::find(fmt::format("floor_{}", card.motif));
  if (!tiles || size < 1.0) return false;
  for_each_tile(area, {size, size}, [&](const Tile& tile) {
    draw_picture(tiles->pick(mix_hash(mix_hash(seed, tile.column), tile.row), tile), tile.rect);
  });
  return true;
}

void scatter_props(const CardLook& card, std::uint64_t seed, Rect area, double scale) {
  const double size = std::fmax(86.0 * scale, 18.0);
  const double inset = 0.62 * size;
  std::uint64_t roll = seed;
  for (int slot = 0; slot < 4; ++slot) {
    roll = roll * 6364136223846793005ULL + 1442695040888963407ULL;
    if (roll >> 60U < 5) continue;
    const auto picture = room_art(fmt::format("prop_{}_{}", card.motif, card.props[roll >> 32U & 3U]));
    if (!picture) continue;
    const double jitter = (static_cast<double>((roll >> 20U) % 17) - 8.0) * scale;
    const Vec2 foot{(slot % 2 == 0 ? area.x + inset : area.right() - inset) + jitter,
                    slot < 2 ? area.y + inset : area.bottom() - inset / 2.0};
    const Vec2 extent = picture->size_at_width((0.85 + 0.05 * slot) * size);
    draw_picture(picture, Rect::around(foot - Vec2{0, extent.y / 2.0}, extent), with_alpha(kWhite, 235));
  }
}

void draw_holder_tint(const RoomControlState& control, Rect area, double now) {
  if (control.contested) {
    fill_rect(area, faded(kYellow, 0.16 + 0.12 * std::fabs(std::sin(0.008 * now))));
    outline_rect(area.grown(-3.0), 3.0, with_alpha(kYellow, 229));
  } else if (control.owner) {
    fill_rect(area, with_alpha(side_color(control.owner), 38));
    outline_rect(area.grown(-3.0), 3.0, with_alpha(side_color(control.owner), 153));
  }
}

struct Caption {
  std::string text;
  Color color{};
};

Caption seal_of(const RoomControlState& control) {
  if (control.contested) return {"seal_contested", kYellow};
  if (control.capturing_team) return {"seal_capturing", side_color(control.capturing_team)};
  if (control.owner) return {"seal_owned", side_color(control.owner)};
  return {"seal_neutral", rgb(136, 136, 153)};
}

void draw_seal(const RoomControlState& control, Rect area, double scale) {
  const auto [frame, color] = seal_of(control);
  const double ring = 0.55 * std::fmin(area.width, area.height);
  const double seal = 34.0 * scale;
  draw_picture(room_art("capture_ring"), Rect::around(area.centre(), {ring, ring}), with_alpha(color, 127));
  draw_picture(room_art(frame), {area.right() - seal - 6.0, area.y + 6.0, seal, seal}, with_alpha(color, 242));
  if (!control.garrisoned) return;
  draw_picture(room_art("garrison_mark"), {area.x + 6.0, area.y + 6.0, 30.0 * scale, 30.0 * scale},
               with_alpha(color, 229));
}

void draw_capture_bar(const RoomControlState& control, Rect area, double scale) {
  if (!control.capturing_team || !(control.capture_progress > 0.02)) return;
  const Rect bar{area.x + 12.0 * scale, area.bottom() - 24.0 * scale, area.width - 24.0 * scale, 12.0 * scale};
  draw_bar(bar, control.capture_progress, with_alpha(kBlack, 140), with_alpha(side_color(control.capturing_team), 242));
  outline_rect(bar, with_alpha(kWhite, 102));
}

// "r2_3" reads "2:3".
std::string map_label(const ArenaRoom& room) {
  if (is_start(room)) return "START";
  std::string label = room.id;
  label.erase(0, label.find_first_not_of('r'));
  std::ranges::replace(label, '_', ':');
  return label;
}

// Fights over a room are told even when the room itself is out of sight.
std::optional<Caption> tag_of(const ArenaRoom& room, const PvpCampaignFrame& campaign) {
  static const RoomControlState kUnheld{};
  const RoomControlState* found = control_of(room, &campaign);
  const RoomControlState& control = found ? *found : kUnheld;
  if (control.garrisoned) return Caption{"GUARDED", rgb(255, 166, 77)};
  if (control.contested) return Caption{"CONTESTED", kYellow};
  if (control.capturing_team) {
    const int percent = pixel(std::round(clamp01(control.capture_progress) * 100.0));
    return Caption{fmt::format("{} CAPTURING {}%", game::json::name_of(*control.capturing_team), percent),
                   side_color(control.capturing_team)};
  }
  if (is_start(room)) return Caption{"START", rgb(221, 221, 221)};
  if (!holds(campaign.visible_rooms, room.id)) return std::nullopt;
  const RoomEffectInfo* effect = effect_of(room, &campaign);
  return Caption{std::string(effect ? look_of(*effect).label : "ROOM"), side_color(control.owner)};
}

// It fades as the eye comes close, where it would only be in the way.
void queue_pillar(Vec2 centre, double eye_distance, Color color, double strength) {
  constexpr double kHeight = 840.0;
  const double visibility = clamp01((eye_distance - 260.0) / 360.0) * strength;
  if (visibility <= 0.01) return;
  const auto pillar = [&](double width, double alpha) {
    swing3d::push(swing3d::Pillar{centre, {width, kHeight}}, with_alpha(color, visibility * alpha));
  };
  pillar(74.0, 30.0);
  pillar(26.0, 120.0);
}

void queue_seal_rings(Vec2 centre, double now, Color color, double strength) {
  const Vec3 at = above(centre, 1.5);
  swing3d::push(swing3d::Arc{at, 62.0, 67.0}, with_alpha(color, strength * 170.0));
  swing3d::push(swing3d::Arc{at, 38.44, 41.44}, with_alpha(color, strength * 95.0));
  for (int i = 0; i < 3; ++i) {
    const double from = i * kTau / 3.0 - now * 0.00042;
    swing3d::push(swing3d::Arc{at, 48.36, 57.36, from, from + kTau / 7.0}, with_alpha(color, strength * 170.0));
  }
  swing3d::push(swing3d::Disc{above(centre, 0.75), 77.5}, with_alpha(color, strength * 22.0));
}

}  // namespace

bool is_revealed(const ArenaRoom& room, const PvpCampaignFrame& campaign) {
  return is_entrance(room) || holds(campaign.visible_rooms, room.id);
}

std::string_view dungeon_floor_of(const ArenaRoom& room, const PvpCampaignFrame* campaign) {
  const RoomEffectInfo* effect = effect_of(room, campaign);
  return effect ? look_of(*effect).dungeon_floor : kPlainFloor;
}

void draw_room_map(const Camera& camera, std::span<const ArenaRoom> rooms, const PvpCampaignFrame* campaign,
                   double now) {
  for (const ArenaRoom& room : rooms) {
    const Rect area = flat_rect(camera, rect_of(room));
    const RoomEffectInfo* effect = effect_of(room, campaign);
    const std::uint64_t seed = name_hash(room.id);
    if (!effect || !draw_card_floor(look_of(*effect), seed, area, camera.scale)) {
      fill_rect(area, is_entrance(room) ? rgb(14, 30, 48) : rgb(21, 21, 32));
    }
    if (effect) scatter_props(look_of(*effect), seed, area, camera.scale);
    if (const RoomControlState* control = control_of(room, campaign)) {
      draw_holder_tint(*control, area, now);
      draw_seal(*control, area, camera.scale);
      draw_capture_bar(*control, area, camera.scale);
    }
    outline_rect(area, rgba(51, 68, 102, 128));
    draw_text(map_label(room), {area.centre().x - 12.0, area.y + 6.0}, 10, rgba(68, 85, 102, 200));
  }
}

void draw_fog(const WorldView& view) {
  if (!view.camera.is_flat() || !view.frame.pvp_campaign) return;
  for (const ArenaRoom& room : rooms_of(view.arena)) {
    if (is_revealed(room, *view.frame.pvp_campaign)) continue;
    fill_rect(flat_rect(view.camera, rect_of(room)), rgba(6, 6, 10, 235));
  }
}

void draw_room_tags(const WorldView& view) {
  constexpr int kSize = 14;
  if (!view.frame.pvp_campaign) return;
  const PvpCampaignFrame& campaign = *view.frame.pvp_campaign;
  for (const ArenaRoom& room : rooms_of(view.arena)) {
    const Vec2 top = view.ground_point({rect_of(room).centre().x, room.world_y});
    if (const auto tag = tag_of(room, campaign)) {
      draw_label(tag->text, top + Vec2{-estimated_text_width(tag->text, kSize) / 2, 20}, kSize, tag->color);
    }
    const RoomEffectInfo* effect = effect_of(room, &campaign);
    if (!effect || !holds(campaign.visible_rooms, room.id)) continue;
    fill_rect(Rect{-12, 38, 24, 4}.moved(top), look_of(*effect).color);
    if (!effect->seconds_left) continue;
    draw_text(fmt::format("{}s", pixel(std::ceil(*effect->seconds_left))), top + Vec2{-8, 46}, 12, rgb(255, 102, 51));
  }
}

void queue_seal_beacons(const WorldView& view, std::optional<TeamId> own_team) {
  const auto& campaign = view.frame.pvp_campaign;
  if (!view.camera.persp || !campaign || !campaign->hearts) return;
  const Vec3 eye = view.camera.persp->basis().eye;
  for (const ArenaRoom& room : rooms_of(view.arena)) {
    const bool of_team_a = holds(campaign->hearts->sealed_rooms_a, room.id);
    if (!of_team_a && !holds(campaign->hearts->sealed_rooms_b, room.id)) continue;
    const TeamId side = of_team_a ? TeamId::A : TeamId::B;
    const bool to_break = own_team && *own_team != side;
    const Color color = to_break ? kGold : side_color(side);
    const double strength = to_break ? std::fabs(std::sin(0.006 * view.now)) * 0.38 + 0.62 : 0.88;
    const Vec2 centre = rect_of(room).centre();
    queue_pillar(centre, (centre - Vec2{eye.x, eye.z}).length(), color, strength);
    if (is_revealed(room, *campaign)) queue_seal_rings(centre, view.now, color, strength);
  }
}

}  // namespace client::scenes::battle
