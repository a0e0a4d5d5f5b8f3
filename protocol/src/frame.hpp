// ServerFrame: one tick of a battle as the client draws it, whether the server sent it or a local simulation built it.
// Positions are in world units, times in ms and angles in radians.
#pragma once

#include "game/src/types/events.hpp"
#include "game/src/utils/ordered_map.hpp"
#include "protocol/src/frame/arena.hpp"
#include "protocol/src/frame/campaign.hpp"
#include "protocol/src/frame/events.hpp"
#include "protocol/src/frame/objects.hpp"
#include "protocol/src/frame/units.hpp"
#include "protocol/src/wire.hpp"

namespace protocol {

struct ServerFrame {
  std::uint64_t tick = 0;
  double timestamp = 0.0;
  std::vector<ServerFrameUnit> units;  // deployed or not
  std::vector<ServerFrameFighter> fighters;
  std::vector<ServerFrameSwing> swings;
  std::vector<ServerFrameBullet> bullets;
  std::vector<ServerFrameProjectile> friendly_projectiles;
  std::vector<ServerFramePlacement> placements;
  ServerFrameEvents events{};
  game::utils::OrderedMap<ActiveSpecial> active_specials;  // by unit id
  std::vector<std::string> genei_jin_active;               // unit ids
  game::utils::OrderedMap<std::uint64_t> input_ack;        // by player id
  bool battle_ended = false;
  bool match_over = false;  // only in the tick that decides the match outright
  std::optional<game::types::BattleEndResult> battle_result;
  std::uint32_t pre_round_countdown = 0;  // ticks
  std::uint32_t super_freeze_frames = 0;
  std::optional<ArenaState> arena_state;
  std::vector<ComboInfo> combos;
  std::vector<std::string> tech_offers;  // units whose tech window is open
  std::optional<PvpCampaignFrame> pvp_campaign;

  // Null when the frame has no such body.
  const ServerFrameUnit* find_unit(std::string_view id) const;
  const ServerFrameFighter* find_fighter(std::string_view id) const;

  bool operator==(const ServerFrame&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrame");
    table.required("tick", &ServerFrame::tick);
    table.required("timestamp", &ServerFrame::timestamp);
    table.required("units", &ServerFrame::units);
    table.required("fighters", &ServerFrame::fighters);
    table.required("swings", &ServerFrame::swings);
    table.required("bullets", &ServerFrame::bullets);
    table.required("friendlyProjectiles", &ServerFrame::friendly_projectiles);
    table.required("placements", &ServerFrame::placements);
    table.required("events", &ServerFrame::events);
    table.required("activeSpecials", &ServerFrame::active_specials);
    table.required("geneiJinActive", &ServerFrame::genei_jin_active);
    table.required("inputAck", &ServerFrame::input_ack);
    table.required("battleEnded", &ServerFrame::battle_ended);
    table.defaulted("matchOver", &ServerFrame::match_over, Omit::WhenEmpty);
    table.optional("battleResult", &ServerFrame::battle_result, Omit::WhenNone);
    table.required("preRoundCountdown", &ServerFrame::pre_round_countdown);
    table.required("superFreezeFrames", &ServerFrame::super_freeze_frames);
    table.optional("arenaState", &ServerFrame::arena_state, Omit::WhenNone);
    table.defaulted("combos", &ServerFrame::combos, Omit::WhenEmpty);
    table.defaulted("techOffers", &ServerFrame::tech_offers, Omit::WhenEmpty);
    table.optional("pvpCampaign", &ServerFrame::pvp_campaign, Omit::WhenNone);
  }
};

std::string to_json(const ServerFrame& frame);

}  // namespace protocol
