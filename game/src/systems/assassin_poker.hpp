// The assassin's card table: chips, hand, wager and strip ladder, and the rifle that they select.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::systems {

// Bought with a tap of B for one pull; tier n sells the buff after the nth.
enum class ShotBuff : std::uint8_t { None, AceUpSleeve, SuitedPair, RunningStraight, OneCardDraw, DeadMansStep };
constexpr auto enum_names(ShotBuff) {
  return json::names("none", "ace_up_sleeve", "suited_pair", "running_straight", "one_card_draw", "dead_mans_step");
}
constexpr void enum_reads_index(ShotBuff) {}

// The HUD text; empty for none.
std::string_view label_of(ShotBuff buff);

// One for each tier, then the royal mode.
enum class FiringMode : std::uint8_t { HighCardAce, Pair, Straight, Flush, FullHouse, RoyalFlush };
constexpr auto enum_names(FiringMode) {
  return json::names("high_card_ace", "pair", "straight", "flush", "full_house", "royal_flush");
}

std::string_view label_of(FiringMode mode);

struct Card {
  std::uint8_t rank = 2;  // 2 to 14, ace high
  std::uint8_t suit = 0;  // 0 to 3

  bool operator==(const Card&) const = default;
};
using Hand = std::array<Card, 5>;

struct ShotProfile {
  FiringMode mode = FiringMode::HighCardAce;
  double damage = 0.0;
  double round_speed = 0.0;  // units per second
  double crit_multiplier = 1.0;
  double fire_interval_ms = 0.0;
  double pull_price = 0.0;  // chips, when no wager covers the pull
  std::uint32_t rounds_per_pull = 1;
  std::uint32_t magazine = 1;
  double burst_interval_ms = 0.0;
  bool rooted = false;  // for the length of the burst
  bool full_auto = false;
};

struct AssassinPoker {
  std::uint8_t tier = 0;         // 0 to 4
  std::uint8_t drawn = 0;        // cards toward the next tier, 0 to 4
  std::uint8_t strip_stage = 0;  // 0 to 3
  bool royal_armed = false;
  std::uint8_t royal_super_mags = 0;  // royal magazines that cost no strip stage
  double chips = 10000.0;
  double pending_refund = 0.0;  // paid back when an unstaked round hits
  ShotBuff shot_buff = ShotBuff::None;
  double deflect_ms = 0.0;
  bool deflect_free = false;  // a whiff of the open window is not billed
  double strip_transform_ms = 0.0;
  double taunt_ms = 0.0;                 // counts up; above 0 while she taunts
  bool strip_locked = false;             // burnout no longer costs a stage
  double stake_amount = 0.0;             // 0 when no wager is open
  std::uint32_t stake_rounds_total = 0;  // hits that the wager needs
  std::uint32_t stake_rounds_fired = 0;
  bool stake_settled_this_magazine = false;  // paid early; the remaining rounds are still staked
  bool big_iron = false;                     // drawn past the last tier
  std::uint32_t stake_rounds_hit = 0;        // a critical counts twice
  std::uint32_t stake_airborne = 0;
  std::uint32_t free_rounds = 0;  // already paid for by the wager
  bool stake_mulligan = false;    // the wager survives one lost round
  double bust_ms = 0.0;
  double last_payout = 0.0;
  double banner_ms = 0.0;
  double rooted_ms = 0.0;
  std::uint32_t burst_left = 0;  // rounds still to come of the current pull
  double burst_timer_ms = 0.0;
  double burst_interval_ms = 0.0;
  double burst_angle = 0.0;
  double burst_damage = 0.0;

  static constexpr std::uint8_t kTopTier = 4;
  static constexpr std::uint8_t kTopStripStage = 3;

  bool is_royal() const { return royal_armed && strip_stage != 0; }
  bool wager_open() const { return stake_amount > 0.0; }
  FiringMode firing_mode() const;
  // From the second strip stage her sword and rifle hit harder, and from the third they are faster too.
  double stripped_damage(double damage) const;
  double stripped_time(double ms) const;
  // The hand that she is drawing toward.
  Hand hand() const;
  ShotProfile profile() const;

  bool operator==(const AssassinPoker&) const = default;
  static void describe(auto& table) {
    table.record("AssassinPoker");
    table.defaulted("tier", &AssassinPoker::tier);
    table.defaulted("drawn", &AssassinPoker::drawn);
    table.defaulted("stripStage", &AssassinPoker::strip_stage);
    table.defaulted("royalArmed", &AssassinPoker::royal_armed, json::Omit::WhenEmpty);
    table.defaulted("royalSuperMags", &AssassinPoker::royal_super_mags, json::Omit::WhenEmpty);
    table.defaulted("chips", &AssassinPoker::chips);
    table.defaulted("pendingRefund", &AssassinPoker::pending_refund, json::Omit::WhenEmpty);
    table.defaulted("shotBuff", &AssassinPoker::shot_buff, json::Omit::WhenEmpty);
    table.defaulted("deflectMs", &AssassinPoker::deflect_ms);
    table.defaulted("deflectFree", &AssassinPoker::deflect_free, json::Omit::WhenEmpty);
    table.defaulted("stripTransformMs", &AssassinPoker::strip_transform_ms);
    table.defaulted("tauntMs", &AssassinPoker::taunt_ms, json::Omit::WhenEmpty);
    table.defaulted("stripLocked", &AssassinPoker::strip_locked, json::Omit::WhenEmpty);
    table.defaulted("stakeAmount", &AssassinPoker::stake_amount);
    table.defaulted("stakeRoundsTotal", &AssassinPoker::stake_rounds_total);
    table.defaulted("stakeRoundsFired", &AssassinPoker::stake_rounds_fired);
    table.defaulted("stakeSettledThisMagazine", &AssassinPoker::stake_settled_this_magazine, json::Omit::WhenEmpty);
    table.defaulted("bigIron", &AssassinPoker::big_iron, json::Omit::WhenEmpty);
    table.defaulted("stakeRoundsHit", &AssassinPoker::stake_rounds_hit);
    table.defaulted("stakeAirborne", &AssassinPoker::stake_airborne);
    table.defaulted("freeRounds", &AssassinPoker::free_rounds);
    table.defaulted("stakeMulligan", &AssassinPoker::stake_mulligan, json::Omit::WhenEmpty);
    table.defaulted("bustMs", &AssassinPoker::bust_ms);
    table.defaulted("lastPayout", &AssassinPoker::last_payout);
    table.defaulted("bannerMs", &AssassinPoker::banner_ms);
    table.defaulted("rootedMs", &AssassinPoker::rooted_ms);
    table.defaulted("burstLeft", &AssassinPoker::burst_left);
    table.defaulted("burstTimerMs", &AssassinPoker::burst_timer_ms);
    table.defaulted("burstIntervalMs", &AssassinPoker::burst_interval_ms);
    table.defaulted("burstAngle", &AssassinPoker::burst_angle);
    table.defaulted("burstDamage", &AssassinPoker::burst_damage);
  }
};

// A rifle round's kind is "sniper_barrett", then "_light" or "_royal", then "_pierce" or "_step", then "_bet", each
// where it applies.
inline constexpr std::string_view kBarrettKind = "sniper_barrett";
inline constexpr std::string_view kStakedSuffix = "_bet";
bool is_barrett_kind(std::optional<std::string_view> kind);
bool barrett_is_heavy(std::optional<std::string_view> kind);
bool barrett_is_staked(std::optional<std::string_view> kind);

}  // namespace game::systems
