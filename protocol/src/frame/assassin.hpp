// The assassin's card table as the HUD shows it.
#pragma once

#include "protocol/src/wire.hpp"

namespace protocol {

struct ServerFrameCard {
  std::uint8_t rank = 0;  // 2 to 14, the ace highest
  std::uint8_t suit = 0;  // 0 to 3; 1 and 3 are red

  bool operator==(const ServerFrameCard&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrameCard");
    table.required("rank", &ServerFrameCard::rank);
    table.required("suit", &ServerFrameCard::suit);
  }
};

struct ServerFrameAssassin {
  std::array<ServerFrameCard, 5> hand{};  // the hand being drawn toward
  std::array<bool, 5> card_drawn{};
  std::uint8_t tier = 0;
  std::uint8_t drawn = 0;
  std::string firing_mode;
  std::string firing_mode_label;
  std::string shot_buff;  // empty when none is armed, as is the label
  std::string shot_buff_label;
  bool royal_armed = false;
  double strip_buy_progress = 0.0;  // 0 to 1, like every progress here
  double taunt_progress = 0.0;
  bool strip_locked = false;
  double chips = 0.0;
  double stake_amount = 0.0;  // 0 when no stake is open
  std::uint32_t stake_rounds_total = 0;
  std::uint32_t stake_rounds_left = 0;  // hits still needed for the payout
  double stake_hold_progress = 0.0;
  double stake_hold_amount = 0.0;  // what letting go now would stake
  bool stake_hold_all_in = false;
  double stake_hold_floor = 0.0;
  double deflect_ms = 0.0;
  bool deflect_free = false;
  double strip_transform_ms = 0.0;
  double bust_ms = 0.0;
  double last_payout = 0.0;
  double banner_ms = 0.0;

  bool operator==(const ServerFrameAssassin&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrameAssassin");
    table.required("hand", &ServerFrameAssassin::hand);
    table.required("cardDrawn", &ServerFrameAssassin::card_drawn);
    table.required("tier", &ServerFrameAssassin::tier);
    table.required("drawn", &ServerFrameAssassin::drawn);
    table.required("firingMode", &ServerFrameAssassin::firing_mode);
    table.required("firingModeLabel", &ServerFrameAssassin::firing_mode_label);
    table.required("shotBuff", &ServerFrameAssassin::shot_buff);
    table.required("shotBuffLabel", &ServerFrameAssassin::shot_buff_label);
    table.required("royalArmed", &ServerFrameAssassin::royal_armed);
    table.required("stripBuyProgress", &ServerFrameAssassin::strip_buy_progress);
    table.defaulted("tauntProgress", &ServerFrameAssassin::taunt_progress);
    table.defaulted("stripLocked", &ServerFrameAssassin::strip_locked);
    table.required("chips", &ServerFrameAssassin::chips);
    table.required("stakeAmount", &ServerFrameAssassin::stake_amount);
    table.required("stakeRoundsTotal", &ServerFrameAssassin::stake_rounds_total);
    table.required("stakeRoundsLeft", &ServerFrameAssassin::stake_rounds_left);
    table.required("stakeHoldProgress", &ServerFrameAssassin::stake_hold_progress);
    table.required("stakeHoldAmount", &ServerFrameAssassin::stake_hold_amount);
    table.required("stakeHoldAllIn", &ServerFrameAssassin::stake_hold_all_in);
    table.required("stakeHoldFloor", &ServerFrameAssassin::stake_hold_floor);
    table.required("deflectMs", &ServerFrameAssassin::deflect_ms);
    table.required("deflectFree", &ServerFrameAssassin::deflect_free);
    table.required("stripTransformMs", &ServerFrameAssassin::strip_transform_ms);
    table.required("bustMs", &ServerFrameAssassin::bust_ms);
    table.required("lastPayout", &ServerFrameAssassin::last_payout);
    table.required("bannerMs", &ServerFrameAssassin::banner_ms);
  }
};

}  // namespace protocol
