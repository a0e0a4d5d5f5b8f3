// The barrett: paying for a pull, the rounds that it fires, and what their hits bring back.
#include <cmath>
#include <utility>

#include "game/src/simulation/classes/assassin/table.hpp"
#include "game/src/simulation/combat/gunfire.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/verbs.hpp"

namespace game::simulation {
namespace {

constexpr double kRoundRadius = 3.5;
constexpr double kRefundShare = 0.75;
constexpr double kBuffBurstIntervalMs = 80.0;  // in a mode that has no burst of its own
constexpr std::uint32_t kAceExtraRounds = 2;
constexpr int kCriticalRoyalCredits = 3;
constexpr double kStepLength = 26.0;
constexpr double kSameSpot = 1e-6;

double damage_factor(ShotBuff buff) {
  if (buff == ShotBuff::SuitedPair) return 2.0;
  return buff == ShotBuff::RunningStraight ? 1.5 : 1.0;
}

std::string_view kind_suffix(ShotBuff buff) {
  if (buff == ShotBuff::OneCardDraw) return "_pierce";
  return buff == ShotBuff::DeadMansStep ? "_step" : "";
}

// Unlike the other juggle holds, the step's hold is exact: a longer stagger is cut down to what is left of the juggle.
void pin_for(Battle& battle, std::string_view victim_id, double ms) {
  CombatState* timers =
      deployed_body(battle, victim_id) ? battle.state.projections.combat_states.find(victim_id) : nullptr;
  if (timers) {
    timers->stagger_timer = ms;
    timers->recovery_timer = 0.0;
  } else if (Fighter* fighter = active_fighter(battle, victim_id);
             fighter && fighter->ai_state != FighterAIState::ExecutingSequence) {
    fighter->stagger_timer = ms;
  }
}

}  // namespace

namespace card_table {

std::string plain_round_kind(const AssassinPoker& table) {
  const char* mode = table.is_royal() ? "_royal" : table.firing_mode() < FiringMode::Flush ? "_light" : "";
  return std::string(kBarrettKind) + mode;
}

void spawn_assassin_round(Battle& battle, std::string_view unit_id, Point from, double angle, double damage) {
  AssassinPoker& table = battle.state.assassin_poker[unit_id];
  std::string kind = plain_round_kind(table).append(kind_suffix(table.shot_buff));
  if (table.stake_rounds_fired < table.stake_rounds_total &&
      (table.wager_open() || table.stake_settled_this_magazine)) {
    ++table.stake_rounds_fired;
    table.stake_airborne = saturating_add(table.stake_airborne, 1);
    kind += kStakedSuffix;
  }
  spawn_round(battle, unit_id, {from, angle, table.profile().round_speed, damage, kRoundRadius, std::move(kind)});
}

}  // namespace card_table

bool assassin_pay_for_pull(Battle& battle, std::string_view unit_id) {
  AssassinPoker* table = card_table::table_of(battle, unit_id);
  if (!table) return false;
  const ShotProfile shot = table->profile();
  if (table->free_rounds > 0) {
    table->free_rounds = saturating_sub(table->free_rounds, shot.rounds_per_pull);
    table->pending_refund = 0.0;
    return true;
  }
  if (table->is_royal()) return true;

  const double before = table->chips;
  if (!assassin_spend_chips(battle, unit_id, shot.pull_price)) return false;
  table->pending_refund = std::fmax(before - table->chips, 0.0) * kRefundShare;
  return true;
}

bool pull_assassin_rifle(Battle& battle, std::string_view unit_id, Point origin, double angle, double weapon_damage) {
  AssassinPoker* table = card_table::table_of(battle, unit_id);
  if (!table) return false;
  const ShotProfile shot = table->profile();
  const ShotBuff buff = table->shot_buff;
  const double damage = std::round(weapon_damage * damage_factor(buff));
  card_table::spawn_assassin_round(battle, unit_id, origin, angle, damage);

  table->burst_left = shot.rounds_per_pull - 1 + (buff == ShotBuff::AceUpSleeve ? kAceExtraRounds : 0);
  table->burst_interval_ms = shot.burst_interval_ms > 0.0 ? shot.burst_interval_ms : kBuffBurstIntervalMs;
  table->burst_timer_ms = table->burst_interval_ms;
  table->burst_angle = angle;
  table->burst_damage = damage;
  if (shot.rooted && buff != ShotBuff::RunningStraight)
    table->rooted_ms = shot.rounds_per_pull * shot.burst_interval_ms;

  const bool buff_rides = table->wager_open() && unit_has_build_modifier(battle, unit_id, Modifier::TableStakes);
  if (!buff_rides) table->shot_buff = ShotBuff::None;
  return true;
}

// Only the double shot follows the aim.
void aim_assassin_burst(Battle& battle, std::string_view unit_id, const InputSnapshot& input) {
  AssassinPoker* table = battle.state.assassin_poker.find(unit_id);
  if (!table || table->burst_left == 0 || table->firing_mode() != FiringMode::Pair) return;
  table->burst_angle = angle_to(proj_pos(battle, unit_id), input.aim());
}

void assassin_gunblade_shot(Battle& battle, std::string_view unit_id, Point aim) {
  const std::optional<AssassinPoker> table = get_assassin_poker(battle, unit_id);
  if (!table || table->royal_super_mags == 0 || battle.state.unit_reload_remaining.contains(unit_id)) return;
  const std::optional<std::uint32_t> magazine = get_unit_magazine_size(battle, unit_id);
  const std::optional<RangedWeaponDef> rifle = effective_secondary(battle, unit_id);
  if (!magazine || !rifle) return;

  const std::uint32_t rounds = battle.state.unit_ammo.value_or(unit_id, *magazine);
  if (rounds > 0) {
    fire_weapon(battle, unit_id, *rifle, proj_pos(battle, unit_id), aim);
    battle.state.unit_ammo.insert(unit_id, rounds - 1);
  }
  if (rounds == 1) assassin_check_royal_burnout(battle, unit_id);
  if (rounds <= 1) try_start_reload(battle, unit_id, rifle->reload_ms);
}

void assassin_note_ranged_hit(Battle& battle, std::string_view owner_id, std::optional<std::string_view> kind,
                              RoundHit hit, double damage) {
  AssassinPoker* table = card_table::table_of(battle, owner_id);
  if (!table) return;
  if (kind && kind->contains("_royal") && table->royal_super_mags != 0) {
    const int credits = hit == RoundHit::Critical ? kCriticalRoyalCredits : 1;
    for (int i = 0; i < credits; ++i) assassin_credit_hit(battle, owner_id, damage);
  }
  if (barrett_is_staked(kind)) return card_table::note_staked_hit(battle, owner_id, *table, hit);

  const double refund = std::exchange(table->pending_refund, 0.0);
  if (refund > 0.0) table->chips += refund;
}

bool assassin_round_launches(const Battle& battle, std::string_view unit_id, std::string_view kind) {
  const std::optional<AssassinPoker> table = get_assassin_poker(battle, unit_id);
  if (!table) return false;
  return table->is_royal() ? barrett_is_staked(kind) : table->firing_mode() >= FiringMode::Flush;
}

void assassin_dead_mans_step(Battle& battle, std::string_view shooter_id, std::string_view victim_id) {
  const std::optional<Point> victim = entity_pos(battle, victim_id);
  ProjectionState* body = find_body(battle, shooter_id);
  if (!victim || !body) return;
  const double gap = distance(position_of(*body), *victim);
  if (gap > kSameSpot) {
    body->x += (victim->x - body->x) / gap * kStepLength;
    body->y += (victim->y - body->y) / gap * kStepLength;
  }
  if (const JuggleEntry* juggle = lengthen_juggle(battle, victim_id)) pin_for(battle, victim_id, juggle->remaining_ms);
  card_table::flash(battle, shooter_id, label_of(ShotBuff::DeadMansStep), "B");
}

}  // namespace game::simulation
