// The bank, the hand, the strip ladder and the deflect, and the table's clock.
#include "game/src/simulation/classes/assassin/table.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/specials/class_moves.hpp"

namespace game::simulation {
namespace {

constexpr double kFlashMs = 700.0;
constexpr double kChipsPerDamage = 100.0;
constexpr std::string_view kHighRoller = "assassin_high_roller";
constexpr double kHighRollerIncome = 1.35;
constexpr double kHighRollerSpending = 1.15;
constexpr double kStrippedIncome = 1.25;
constexpr double kFullyStrippedSpending = 0.75;

constexpr std::uint8_t kCardsBeforeLast = 4;
constexpr double kStripPrice = 10000.0;
constexpr double kStripTransformMs = 700.0;

constexpr double kDeflectWindowMs = 250.0;
constexpr double kDeflectPrize = 4000.0;
constexpr double kWhiffBill = 1500.0;

void close_empty_deflect(Battle& battle, std::string_view unit_id, AssassinPoker& table) {
  table.deflect_ms = 0.0;
  if (std::exchange(table.deflect_free, false)) return;
  const double bill = bounded(table.chips, 0.0, kWhiffBill);
  table.chips = std::fmax(table.chips - bill, 0.0);
  table.banner_ms = card_table::kBannerMs;
  if (bill > 0.0) card_table::flash(battle, unit_id, fmt::format("WHIFF -${:.0f}", bill), "C");
}

void run_timers(Battle& battle, std::string_view unit_id, AssassinPoker& table) {
  if (table.taunt_ms > 0.0 && battle.state.projections.is_staggered(unit_id)) table.taunt_ms = 0.0;
  for (double* timer : {&table.rooted_ms, &table.strip_transform_ms, &table.banner_ms, &table.bust_ms}) {
    if (*timer > 0.0) *timer = std::fmax(*timer - kTickMs, 0.0);
  }
  if (table.deflect_ms > 0.0) {
    table.deflect_ms -= kTickMs;
    if (table.deflect_ms <= 0.0) close_empty_deflect(battle, unit_id, table);
  }
}

void continue_burst(Battle& battle, std::string_view unit_id, AssassinPoker& table) {
  if (table.burst_left == 0) return;
  const ProjectionState* body = find_body(battle, unit_id);
  table.burst_timer_ms -= kTickMs;
  for (CatchUp rounds; table.burst_timer_ms <= 0.0 && table.burst_left > 0 && rounds.next();) {
    --table.burst_left;
    table.burst_timer_ms += std::fmax(table.burst_interval_ms, 1.0);
    if (body)
      card_table::spawn_assassin_round(battle, unit_id, position_of(*body), table.burst_angle, table.burst_damage);
  }
}

}  // namespace

namespace card_table {

AssassinPoker* table_of(Battle& battle, std::string_view unit_id) {
  return is_class(battle, unit_id, UnitClass::Assassin) ? &battle.state.assassin_poker[unit_id] : nullptr;
}

void flash(Battle& battle, std::string_view unit_id, std::string_view text, std::string_view slot) {
  if (const ProjectionState* body = find_body(battle, unit_id))
    emit_assassin_table_flash_slot(battle, unit_id, text, slot, position_of(*body));
}

bool take_chips(AssassinPoker& table, double cost) {
  if (!covers(table, cost)) return false;
  table.chips = std::fmax(table.chips - cost, 0.0);
  return true;
}

bool draw_card(AssassinPoker& table) {
  if (table.drawn < kCardsBeforeLast) {
    ++table.drawn;
    return false;
  }
  if (table.tier >= AssassinPoker::kTopTier) table.big_iron = true;
  table.tier = std::min(saturating_add(table.tier, 1), AssassinPoker::kTopTier);
  table.drawn = 0;
  table.banner_ms = kBannerMs;
  return true;
}

void announce_new_tier(Battle& battle, std::string_view unit_id, const AssassinPoker& table) {
  flash(battle, unit_id, fmt::format("{} UP", label_of(static_cast<FiringMode>(table.tier))), "C");
}

void draw_from_skill(Battle& battle, std::string_view unit_id, std::string_view skill_name) {
  AssassinPoker* table = table_of(battle, unit_id);
  if (!table) return;
  if (!draw_card(*table)) return flash(battle, unit_id, skill_name, "C");
  announce_new_tier(battle, unit_id, *table);
  clamp_ammo_to_mode(battle, unit_id);
}

void clamp_ammo_to_mode(Battle& battle, std::string_view unit_id) {
  const AssassinPoker* table = table_of(battle, unit_id);
  std::uint32_t* ammo = battle.state.unit_ammo.find(unit_id);
  if (table && ammo && !table->wager_open()) *ammo = std::min(*ammo, table->profile().magazine);
}

// The last stage arms the royal mode; there, arming it again is free.
void buy_strip_stage(Battle& battle, std::string_view unit_id) {
  AssassinPoker* table = table_of(battle, unit_id);
  if (!table) return;
  if (table->strip_stage < AssassinPoker::kTopStripStage) {
    if (!covers(*table, kStripPrice)) return;
    table->chips -= kStripPrice;
    ++table->strip_stage;
  } else if (table->royal_armed) {
    return;
  }

  const bool arms_royal = table->strip_stage >= AssassinPoker::kTopStripStage && !table->royal_armed;
  if (arms_royal) table->royal_armed = true;
  table->strip_transform_ms = kStripTransformMs;
  table->banner_ms = kBannerMs;
  clamp_ammo_to_mode(battle, unit_id);
  flash(battle, unit_id, arms_royal ? "ROYAL FLUSH" : fmt::format("STRIP {}", table->strip_stage), "C");
}

void open_deflect(Battle& battle, std::string_view unit_id) {
  AssassinPoker* table = table_of(battle, unit_id);
  if (!table || table->deflect_ms > 0.0 || !battle.state.parry.activate_deflect(unit_id, kDeflectWindowMs)) return;
  table->deflect_ms = kDeflectWindowMs;
  table->deflect_free = table->strip_transform_ms > 0.0 || unit_has_skill(battle, unit_id, "assassin_phantom_step") ||
                        unit_has_build_modifier(battle, unit_id, Modifier::HouseRules);
  flash(battle, unit_id, table->deflect_free ? "DEFLECT (FREE)" : "DEFLECT", "C");
}

// Each step visits every table before the next begins. Lost rounds are counted before a burst adds new ones.
void update_tables(Battle& battle) {
  for (const auto step : {run_timers, settle_lost_rounds, continue_burst}) {
    for (auto&& [unit_id, table] : battle.state.assassin_poker) step(battle, unit_id, table);
  }
}

}  // namespace card_table

std::optional<AssassinPoker> get_assassin_poker(const Battle& battle, std::string_view unit_id) {
  if (!is_class(battle, unit_id, UnitClass::Assassin)) return std::nullopt;
  return battle.state.assassin_poker.value_or(unit_id, {});
}

void emit_assassin_table_flash_slot(Battle& battle, std::string_view unit_id, std::string_view text,
                                    std::string_view slot, Point at) {
  emit_move_flash(battle, unit_id, {UnitClass::Assassin},
                  {.text = text, .anim = slot, .at = at, .duration_ms = kFlashMs});
}

void assassin_credit_hit(Battle& battle, std::string_view unit_id, double damage) {
  AssassinPoker& table = battle.state.assassin_poker[unit_id];
  const double skill = unit_has_skill(battle, unit_id, kHighRoller) ? kHighRollerIncome : 1.0;
  const double strip = table.strip_stage != 0 ? kStrippedIncome : 1.0;
  table.chips += std::fmax(damage, 0.0) * kChipsPerDamage * (skill * strip);
}

bool assassin_spend_chips(Battle& battle, std::string_view unit_id, double amount) {
  AssassinPoker& table = battle.state.assassin_poker[unit_id];
  const double skill = unit_has_skill(battle, unit_id, kHighRoller) ? kHighRollerSpending : 1.0;
  const double strip = table.strip_stage >= AssassinPoker::kTopStripStage ? kFullyStrippedSpending : 1.0;
  return card_table::take_chips(table, amount * (skill * strip));
}

void assassin_check_royal_burnout(Battle& battle, std::string_view unit_id) {
  AssassinPoker* table = card_table::table_of(battle, unit_id);
  if (!table || !table->is_royal() || battle.state.unit_ammo.value_or(unit_id, 0) != 0) return;
  if (table->royal_super_mags > 0) {
    --table->royal_super_mags;
  } else if (!table->strip_locked) {
    --table->strip_stage;
    table->royal_armed = table->strip_stage > 0;
  }
  table->banner_ms = card_table::kBannerMs;
  card_table::flash(battle, unit_id,
                    table->strip_stage > 0 ? fmt::format("ROYAL -1 ({})", table->strip_stage) : "ROYAL SPENT");
}

void assassin_note_deflect(Battle& battle, std::string_view unit_id) {
  AssassinPoker* table = card_table::table_of(battle, unit_id);
  if (!table || !(table->deflect_ms > 0.0)) return;
  table->deflect_ms = 0.0;
  table->deflect_free = false;
  table->chips += kDeflectPrize;
  table->banner_ms = card_table::kBannerMs;
  card_table::flash(battle, unit_id, fmt::format("DEFLECT +${}", kDeflectPrize), "C");
  if (unit_has_build_modifier(battle, unit_id, Modifier::MarkedCards))
    card_table::draw_from_skill(battle, unit_id, "MARKED CARDS");
}

}  // namespace game::simulation
