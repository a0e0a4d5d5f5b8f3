// Wagers: chips staked on every round of a shot or a magazine landing.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/src/simulation/classes/assassin/table.hpp"
#include "game/src/simulation/queries.hpp"

namespace game::simulation {
namespace {

using namespace card_table;

constexpr double kSmallestStake = 1000.0;
constexpr double kStakePerHeldMs = 4.75;
constexpr double kStakeStep = 100.0;
constexpr double kStakeGaugeMs = 4000.0;
constexpr double kOddsForOneRound = 2.0;
constexpr double kOddsPerFurtherRound = 0.5;
constexpr double kBustMs = 2000.0;

struct BuffOffer {
  ShotBuff buff;
  double stake;
};
// By firing mode.
constexpr BuffOffer kBuffOffers[] = {
    {ShotBuff::AceUpSleeve, 2000.0}, {ShotBuff::SuitedPair, 3500.0},    {ShotBuff::RunningStraight, 5000.0},
    {ShotBuff::OneCardDraw, 7500.0}, {ShotBuff::DeadMansStep, 12000.0}, {ShotBuff::None, kSmallestStake},
};

// What firing the whole magazine would cost.
StakeFloor stake_floor(const AssassinPoker& table) {
  const ShotProfile shot = table.profile();
  const std::uint32_t pulls = (shot.magazine + shot.rounds_per_pull - 1) / shot.rounds_per_pull;
  return {pulls, std::fmax(pulls * shot.pull_price, kSmallestStake)};
}

double stake_for_hold(const Battle& battle, std::string_view unit_id, const AssassinPoker& table, double held_ms) {
  const double floor =
      unit_has_build_modifier(battle, unit_id, Modifier::NoLimit) ? kSmallestStake : stake_floor(table).floor;
  if (held_ms < kHoldMs || !covers(table, floor)) return 0.0;
  const double wanted = std::round(((held_ms - kHoldMs) * kStakePerHeldMs + floor) / kStakeStep) * kStakeStep;
  return std::fmax(std::fmin(wanted, table.chips), floor);
}

bool open_wager(const Battle& battle, std::string_view unit_id, AssassinPoker& table, double stake,
                std::uint32_t rounds) {
  if (table.wager_open() || stake <= 0.0 || !take_chips(table, stake)) return false;
  table.stake_amount = stake;
  table.stake_rounds_total = table.free_rounds = rounds;
  table.stake_rounds_fired = table.stake_rounds_hit = table.stake_airborne = 0;
  table.stake_mulligan = unit_has_build_modifier(battle, unit_id, Modifier::SecondDeal);
  table.stake_settled_this_magazine = false;
  table.bust_ms = 0.0;
  table.banner_ms = kBannerMs;
  return true;
}

void close_wager(AssassinPoker& table) {
  table.stake_amount = 0.0;
  table.stake_mulligan = false;
  table.stake_rounds_hit = table.stake_airborne = 0;
  table.banner_ms = kBannerMs;
}

void pay_out(Battle& battle, std::string_view unit_id, AssassinPoker& table) {
  const double odds = kOddsForOneRound + kOddsPerFurtherRound * saturating_sub(table.stake_rounds_total, 1);
  table.last_payout = odds * table.stake_amount;
  table.chips += table.last_payout;
  close_wager(table);
  if (table.stake_rounds_fired < table.stake_rounds_total) {
    table.stake_settled_this_magazine = true;
  } else {
    table.stake_rounds_total = table.stake_rounds_fired = 0;
  }
  flash(battle, unit_id, fmt::format("PAID ${}", table.last_payout));
}

bool is_staked_round_of(const FriendlyProjectile& round, std::string_view unit_id) {
  return round.active && round.source_id == unit_id && barrett_is_staked(round.kind);
}

void bust(Battle& battle, std::string_view unit_id, AssassinPoker& table) {
  const double lost = table.stake_amount;
  close_wager(table);
  table.stake_rounds_total = table.stake_rounds_fired = 0;
  table.bust_ms = kBustMs;
  for (FriendlyProjectile& round : battle.state.friendly_projectiles) {
    if (is_staked_round_of(round, unit_id)) round.kind = plain_round_kind(table);
  }
  flash(battle, unit_id, fmt::format("BUST ${:.0f}", lost));
  if (unit_has_build_modifier(battle, unit_id, Modifier::Consolation)) draw_from_skill(battle, unit_id, "CONSOLATION");
}

}  // namespace

namespace card_table {

void arm_shot_buff(Battle& battle, std::string_view unit_id) {
  AssassinPoker* table = table_of(battle, unit_id);
  if (!table) return;
  const BuffOffer& offer = kBuffOffers[static_cast<std::size_t>(table->firing_mode())];
  if (!open_wager(battle, unit_id, *table, offer.stake, 1)) return;
  table->shot_buff = offer.buff;
  flash(battle, unit_id, fmt::format("{} ${}", table->is_royal() ? "STAKE" : label_of(offer.buff), offer.stake), "B");
}

// The stake buys a fresh magazine.
void place_stake(Battle& battle, std::string_view unit_id, double held_ms) {
  AssassinPoker* table = table_of(battle, unit_id);
  if (!table) return;
  const double stake = stake_for_hold(battle, unit_id, *table, held_ms);
  const std::uint32_t magazine = table->profile().magazine;
  if (!open_wager(battle, unit_id, *table, stake, magazine)) return;
  battle.state.unit_reload_remaining.erase(unit_id);
  battle.state.unit_ammo.insert(unit_id, magazine);
  flash(battle, unit_id, fmt::format("STAKE ${}", stake), "B");
}

// A critical counts as two hits and draws two cards.
void note_staked_hit(Battle& battle, std::string_view unit_id, AssassinPoker& table, RoundHit hit) {
  bool hand_completed = draw_card(table);
  if (hit == RoundHit::Critical && draw_card(table)) hand_completed = true;
  table.stake_airborne = saturating_sub(table.stake_airborne, 1);
  table.stake_rounds_hit = saturating_add(table.stake_rounds_hit, hit == RoundHit::Critical ? 2 : 1);

  if (hand_completed) {
    if (table.big_iron) flash(battle, unit_id, "BIG IRON", "C");
    announce_new_tier(battle, unit_id, table);
  }
  if (table.wager_open() && table.stake_rounds_hit >= table.stake_rounds_total) pay_out(battle, unit_id, table);
  clamp_ammo_to_mode(battle, unit_id);
}

void settle_lost_rounds(Battle& battle, std::string_view unit_id, AssassinPoker& table) {
  if (!table.wager_open()) return;
  const auto airborne = static_cast<std::uint32_t>(
      std::ranges::count_if(battle.state.friendly_projectiles,
                            [&](const FriendlyProjectile& round) { return is_staked_round_of(round, unit_id); }));
  if (airborne >= table.stake_airborne) return;
  table.stake_airborne = airborne;

  if (!table.stake_mulligan || !unit_has_build_modifier(battle, unit_id, Modifier::SecondDeal))
    return bust(battle, unit_id, table);
  table.stake_mulligan = false;
  table.stake_rounds_total = std::max(saturating_sub(table.stake_rounds_total, 1), 1U);
  table.banner_ms = kBannerMs;
  flash(battle, unit_id, "SECOND DEAL");
}

}  // namespace card_table

StakeFloor get_assassin_stake_floor(const Battle& battle, std::string_view unit_id) {
  const std::optional<AssassinPoker> table = get_assassin_poker(battle, unit_id);
  return table ? stake_floor(*table) : StakeFloor{};
}

double get_assassin_stake_hold_amount(const Battle& battle, std::string_view unit_id) {
  const AssassinCardPress* press = battle.state.assassin_b_pending.find(unit_id);
  const std::optional<AssassinPoker> table = get_assassin_poker(battle, unit_id);
  return press && table ? stake_for_hold(battle, unit_id, *table, press->held_ms) : 0.0;
}

double get_assassin_stake_hold_progress(const Battle& battle, std::string_view unit_id) {
  const AssassinCardPress* press = battle.state.assassin_b_pending.find(unit_id);
  return press ? bounded((press->held_ms - kHoldMs) / kStakeGaugeMs, 0.0, 1.0) : 0.0;
}

}  // namespace game::simulation
