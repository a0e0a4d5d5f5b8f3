#include "game/src/systems/combat_ai.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

using State = FighterAIState;

constexpr double kQuarterTurn = kPi / 2.0;
constexpr double kPackSwapMs = 5000.0;

constexpr double kHuntsActiveUnitAbove = 0.7;  // aggression
constexpr double kHuntsWeakestBelow = 0.4;
constexpr double kAdvancesAfterShotAbove = 0.5;

constexpr double kDodgeRadius = 160.0;
constexpr double kRestingBulletSpeed = 0.01;
constexpr double kShortestDodgeMs = 200.0;
constexpr double kDodgeSpreadMs = 200.0;
constexpr double kIdleAfterDodgeMs = 300.0;

constexpr double kStrafeSpeedFactor = 0.8;
constexpr double kDodgeSpeedFactor = 2.0;
constexpr double kDefaultDashFactor = 3.0;

constexpr double kRangedAttackMs = 400.0;
constexpr double kPointBlankApproachMs = 500.0;
constexpr double kShotAfterSwingChance = 0.3;
constexpr double kUntimedMs = 999999.0;  // a sequence ends by its own steps
constexpr double kShortestTelegraphMs = 100.0;

bool is_committed(State state) {
  return state == State::MeleeAttack || state == State::RangedAttack || state == State::Dodge ||
         state == State::ExecutingSequence || state == State::SequenceRecovery;
}

bool is_telegraph(const SequenceStep& step) {
  return step.type == SequenceStepType::Telegraph || step.type == SequenceStepType::AoeTelegraph;
}

// The first of the items whose distance is least and below `limit`, or null.
template <class Item, class Measure>
const Item* nearest_within(std::span<const Item> items, double limit, Measure measure) {
  const Item* nearest = nullptr;
  for (const Item& item : items) {
    const double gap = measure(item);
    if (!(gap < limit)) continue;
    nearest = &item;
    limit = gap;
  }
  return nearest;
}

Point center_of(const Obstacle& obstacle) {
  return {obstacle.x + obstacle.width * 0.5, obstacle.y + obstacle.height * 0.5};
}

void assign_role(CombatAISystem& system, const std::string& fighter_id, PackRole role) {
  const std::size_t at = system.place_of(fighter_id);
  if (at == system.pack_roles.size()) {
    system.pack_roles.emplace_back(fighter_id, role);
  } else {
    system.pack_roles[at].second = role;
  }
}

void rotate_pack_roles(CombatAISystem& system, std::span<Fighter* const> fighters, double dt_ms) {
  std::vector<const Fighter*> pack;
  pack.reserve(fighters.size());
  std::ranges::copy_if(fighters, std::back_inserter(pack), &Fighter::active);
  if (pack.size() < 2) return;

  system.pack_swap_timer -= dt_ms;
  const auto role = [&](const Fighter* fighter) { return system.role_of(fighter->id); };
  std::size_t pressing = 0;
  if (const bool all_have_roles =
          std::ranges::all_of(pack, [&](const Fighter* fighter) { return role(fighter).has_value(); });
      all_have_roles) {
    if (!(system.pack_swap_timer <= 0.0)) return;
    const auto current = std::ranges::find(pack, PackRole::Pressure, role);
    pressing = ((current == pack.end() ? 0 : static_cast<std::size_t>(current - pack.begin())) + 1) % pack.size();
  }
  system.pack_swap_timer = kPackSwapMs;
  for (std::size_t i = 0; i < pack.size(); ++i) {
    assign_role(system, pack[i]->id, i == pressing ? PackRole::Pressure : PackRole::Flank);
  }
}

void enter_due_phases(Fighter& fighter) {
  if (!fighter.def.phase_modifiers) return;
  const std::vector<PhaseModifier>& phases = *fighter.def.phase_modifiers;
  while (fighter.phase_index < phases.size() &&
         fighter.hp / fighter.max_hp <= phases[fighter.phase_index].hp_threshold) {
    const PhaseModifier& phase = phases[fighter.phase_index++];
    if (phase.speed_multiplier) fighter.speed = *phase.speed_multiplier * fighter.def.speed;
    if (phase.aggression_override) fighter.effective_aggression = phase.aggression_override;
    if (phase.damage_multiplier) fighter.damage_multiplier = phase.damage_multiplier;
    if (phase.recovery_multiplier) fighter.recovery_multiplier = phase.recovery_multiplier;
    if (phase.lifesteal) fighter.lifesteal = phase.lifesteal;
    if (phase.telegraph_reduction) fighter.telegraph_reduction = phase.telegraph_reduction;
  }
}

// The fighter's own sequences, then those that its phases have added. One without steps could not start.
std::vector<const AttackSequence*> sequences_in_range(const Fighter& fighter, double range) {
  std::vector<const AttackSequence*> eligible;
  const auto consider = [&](const std::optional<std::vector<AttackSequence>>& sequences) {
    if (!sequences) return;
    for (const AttackSequence& sequence : *sequences) {
      const bool in_range = (!sequence.min_range || *sequence.min_range <= range) &&
                            (!sequence.max_range || range <= *sequence.max_range);
      if (in_range && !sequence.steps.empty()) eligible.push_back(&sequence);
    }
  };
  consider(fighter.def.sequences);
  if (const auto& phases = fighter.def.phase_modifiers) {
    for (std::size_t i = 0; i < phases->size() && i < fighter.phase_index; ++i)
      consider((*phases)[i].additional_sequences);
  }
  return eligible;
}

const AttackSequence& pick_by_weight(std::span<const AttackSequence* const> sequences, SeededRng& rng) {
  double total = 0.0;
  for (const AttackSequence* sequence : sequences) total += sequence->weight;
  double remaining = rng.next_fraction() * total;
  for (const AttackSequence* sequence : sequences) {
    remaining -= sequence->weight;
    if (remaining <= 0.0) return *sequence;
  }
  return *sequences.front();
}

// A fighter guards for a team when its garrison entry is not empty.
std::string_view team_of(const CombatAIView& view, std::string_view fighter_id) {
  const std::string* team = view.garrison_team ? view.garrison_team->find(fighter_id) : nullptr;
  return team ? std::string_view(*team) : std::string_view();
}

// One fighter's thinking for one tick.
class Turn {
 public:
  Turn(Fighter& fighter, const CombatAISystem& system, const CombatAIView& view, double dt_ms, SeededRng& rng,
       CombatAIResult& result)
      : fighter_(fighter),
        def_(fighter.def),
        system_(system),
        view_(view),
        dt_ms_(dt_ms),
        rng_(rng),
        result_(result),
        durations_(fighter.def.ai_config.value_or(FighterAIConfig{})),
        team_(team_of(view, fighter.id)) {}

  void take() {
    const PlayerTargetInfo* chosen = choose_target();
    if (!chosen && has_team()) return stand_down();
    target_ = chosen ? Point{chosen->x, chosen->y} : view_.fallback;
    heading_ = angle_to(fighter_.position(), target_);
    range_ = distance(fighter_.position(), target_);

    if (!is_committed(fighter_.ai_state)) consider_dodging();
    fighter_.ai_state_timer -= dt_ms_;
    if (fighter_.current_sequence) fighter_.sequence_step_timer -= dt_ms_;
    run_state();
    if (fighter_.ai_state != State::Dodge) fighter_.facing_angle = heading_;
  }

 private:
  bool time_is_up() const { return fighter_.ai_state_timer <= 0.0; }
  bool flanks() const { return system_.role_of(fighter_.id) == PackRole::Flank; }
  bool can_shoot() const { return fighter_.fire_cooldown <= 0.0 && !def_.patterns.empty(); }

  void enter(State state, double duration_ms) {
    fighter_.ai_state = state;
    fighter_.ai_state_timer = duration_ms;
  }
  void start_idling() { enter(State::Idle, durations_.idle_duration_ms); }
  void start_approach() { enter(State::Approach, durations_.approach_duration_ms); }
  void start_retreat() { enter(State::Retreat, durations_.retreat_duration_ms); }
  void start_strafe() { enter(State::Strafe, durations_.strafe_duration_ms); }
  void start_melee() {
    enter(State::MeleeAttack, def_.melee_stats.swing_duration);
    swing(std::nullopt);
  }
  void start_ranged() {
    enter(State::RangedAttack, kRangedAttackMs);
    fire_any_pattern();
  }

  void move(double angle, double speed_factor = 1.0) {
    result_.movements.push_back({fighter_.id, std::cos(angle), std::sin(angle), speed_factor});
  }
  void swing(const std::optional<MeleeStats>& stats) {
    result_.melee_intents.push_back({stats, fighter_.id, heading_});
  }
  void fire(const std::string& pattern_id) {
    result_.fire_intents.push_back({fighter_.id, pattern_id, target_.x, target_.y});
  }
  void fire_any_pattern() {
    fire(def_.patterns[static_cast<std::size_t>(rng_.next_fraction() * static_cast<double>(def_.patterns.size()))]);
  }
  void fire_on_the_move() {
    if (!can_shoot()) return;
    fire_any_pattern();
    fighter_.fire_cooldown = def_.fire_rate;
  }

  // The bold go for the unit that the player controls, the timid for the weakest, the rest for the nearest.
  const PlayerTargetInfo* choose_target() const {
    const double aggression = fighter_.effective_aggression.value_or(def_.aggression);
    const PlayerTargetInfo* best = nullptr;
    double least = 0.0;
    for (const PlayerTargetInfo& target : view_.targets) {
      if (has_team() && target.team && json::name_of(*target.team) == team_) continue;
      if (aggression > kHuntsActiveUnitAbove && target.is_active_unit) return &target;
      const double measure =
          aggression < kHuntsWeakestBelow ? target.hp : distance(fighter_.position(), {target.x, target.y});
      if (best && !(measure < least)) continue;
      best = &target;
      least = measure;
    }
    return best;
  }

  // A guard with nobody to fight finishes what it has begun, then waits.
  void stand_down() {
    fighter_.ai_state_timer -= dt_ms_;
    if (is_committed(fighter_.ai_state) && fighter_.ai_state_timer > 0.0) return;
    if (fighter_.ai_state == State::MeleeAttack) fighter_.melee_cooldown = def_.melee_stats.cooldown;
    fighter_.current_sequence.reset();
    if (fighter_.ai_state != State::Idle) start_idling();
  }

  void consider_dodging() {
    const BulletInfo* threat = nearest_within(view_.bullets, kDodgeRadius, [&](const BulletInfo& bullet) {
      return distance(fighter_.position(), {bullet.x, bullet.y});
    });
    if (!threat || !(def_.dodge_skill > rng_.next_fraction())) return;
    fighter_.facing_angle = length_of(threat->vx, threat->vy) < kRestingBulletSpeed
                                ? angle_to({threat->x, threat->y}, fighter_.position())
                                : either_side_of(std::atan2(threat->vy, threat->vx));
    enter(State::Dodge, kShortestDodgeMs + kDodgeSpreadMs * rng_.next_fraction());
  }

  double either_side_of(double angle) { return rng_.chance() ? angle + kQuarterTurn : angle - kQuarterTurn; }

  void run_state() {
    switch (fighter_.ai_state) {
      case State::Idle: return idle();
      case State::Approach: return approach();
      case State::Retreat: return retreat();
      case State::Strafe: return strafe();
      case State::MeleeAttack: return melee_attack();
      case State::RangedAttack: return ranged_attack();
      case State::Dodge: return dodge();
      case State::Reposition: return reposition();
      case State::ExecutingSequence: return execute_sequence();
      case State::SequenceRecovery: return recover();
    }
  }

  void idle() {
    if (!time_is_up()) return;
    if (const auto sequences = sequences_in_range(fighter_, range_); !sequences.empty()) {
      start_sequence(pick_by_weight(sequences, rng_));
    } else if (range_ > def_.preferred_range) {
      decide_from_afar();
    } else if (range_ < def_.melee_threshold) {
      decide_at_point_blank();
    } else {
      decide_at_mid_range();
    }
  }

  void decide_from_afar() {
    const bool closes_in = has_team() || (!flanks() && def_.aggression > rng_.next_fraction());
    closes_in ? start_approach() : start_strafe();
  }

  void decide_at_point_blank() {
    const bool presses_on = fighter_.melee_cooldown <= 0.0 && def_.aggression > rng_.next_fraction();
    presses_on ? enter(State::Approach, kPointBlankApproachMs) : start_retreat();
  }

  void decide_at_mid_range() {
    const double approach_below = 0.8 * def_.aggression;
    const double strafe_below = 0.15 * def_.aggression + 0.7;
    const double roll = rng_.next_fraction();
    if (roll < approach_below) return start_approach();
    roll < strafe_below ? start_strafe() : start_retreat();
  }

  void approach() {
    move(heading_);
    if (range_ <= def_.melee_threshold && fighter_.melee_cooldown <= 0.0) {
      start_melee();
    } else if (range_ > def_.preferred_range && can_shoot()) {
      start_ranged();
    }
    if (time_is_up()) start_idling();
  }

  void retreat() {
    move(heading_ + kPi);
    fire_on_the_move();
    if (range_ >= def_.preferred_range || time_is_up()) start_idling();
  }

  void strafe() {
    move(flanks() ? heading_ - kQuarterTurn : heading_ + kQuarterTurn, kStrafeSpeedFactor);
    fire_on_the_move();
    if (time_is_up()) start_idling();
  }

  void melee_attack() {
    if (!time_is_up()) return;
    const bool follows_up = range_ <= def_.melee_threshold && 0.5 * def_.aggression > rng_.next_fraction();
    fighter_.melee_cooldown = follows_up ? 0.0 : def_.melee_stats.cooldown;
    if (follows_up) return start_melee();
    // The number is drawn even by a fighter that has nothing to shoot.
    const bool shoots = rng_.next_fraction() < kShotAfterSwingChance && !def_.patterns.empty();
    shoots ? start_ranged() : start_retreat();
  }

  void ranged_attack() {
    if (!time_is_up()) return;
    fighter_.fire_cooldown = def_.fire_rate;
    def_.aggression > kAdvancesAfterShotAbove ? start_approach() : start_retreat();
  }

  void dodge() {
    move(fighter_.facing_angle, kDodgeSpeedFactor);
    if (time_is_up()) enter(State::Idle, kIdleAfterDodgeMs);
  }

  void reposition() {
    const Obstacle* cover =
        nearest_within(view_.obstacles, std::numeric_limits<double>::infinity(),
                       [&](const Obstacle& obstacle) { return distance(fighter_.position(), center_of(obstacle)); });
    if (cover) move(angle_to(fighter_.position(), center_of(*cover)));
    if (time_is_up()) start_idling();
  }

  void recover() {
    if (!time_is_up()) return;
    fighter_.current_sequence.reset();
    start_idling();
  }

  void start_sequence(const AttackSequence& sequence) {
    fighter_.current_sequence = sequence;
    fighter_.sequence_step_index = 0;
    fighter_.sequence_step_timer = sequence.steps.front().duration_ms;
    enter(State::ExecutingSequence, kUntimedMs);
  }

  void execute_sequence() {
    if (!fighter_.current_sequence || fighter_.sequence_step_index >= fighter_.current_sequence->steps.size()) return;
    perform(fighter_.current_sequence->steps[fighter_.sequence_step_index]);
    if (fighter_.sequence_step_timer <= 0.0) advance_sequence();
  }

  void perform(const SequenceStep& step) {
    // The two tests can round differently, so neither stands in for the other.
    const double timer = fighter_.sequence_step_timer;
    const bool first_tick = timer >= step.duration_ms - dt_ms_ && timer + dt_ms_ >= step.duration_ms;
    switch (step.type) {
      case SequenceStepType::Telegraph: return telegraph(TelegraphKind::Plain, std::nullopt);
      case SequenceStepType::AoeTelegraph: return telegraph(TelegraphKind::Area, step.aoe_radius);
      case SequenceStepType::Dash:
        return move(dash_angle(step), step.dash_speed ? *step.dash_speed / fighter_.speed : kDefaultDashFactor);
      case SequenceStepType::Melee:
        if (first_tick) swing(step.melee_stats);
        return;
      case SequenceStepType::Ranged:
        if (first_tick && step.pattern_id) fire(*step.pattern_id);
        return;
      case SequenceStepType::Wait: return;
    }
  }

  void telegraph(TelegraphKind kind, std::optional<double> radius) {
    const double reduction = fighter_.telegraph_reduction.value_or(0.0);
    const double shortened = std::fmax(0.0, fighter_.sequence_step_timer - reduction);
    result_.telegraphs.push_back({radius, fighter_.id, shortened, kind});
    if (reduction > 0.0 && fighter_.sequence_step_timer > 0.0) fighter_.sequence_step_timer = shortened;
  }

  double dash_angle(const SequenceStep& step) {
    if (step.dash_direction == DashDirection::Flank) return either_side_of(heading_);
    return step.dash_direction == DashDirection::Away ? heading_ + kPi : heading_;
  }

  void advance_sequence() {
    const AttackSequence& sequence = *fighter_.current_sequence;
    if (++fighter_.sequence_step_index >= sequence.steps.size()) {
      enter(State::SequenceRecovery, sequence.recovery_ms * fighter_.recovery_multiplier.value_or(1.0));
      fighter_.current_sequence.reset();
      return;
    }
    const SequenceStep& step = sequence.steps[fighter_.sequence_step_index];
    const double reduction = is_telegraph(step) ? fighter_.telegraph_reduction.value_or(0.0) : 0.0;
    fighter_.sequence_step_timer =
        reduction != 0.0 ? std::fmax(step.duration_ms - reduction, kShortestTelegraphMs) : step.duration_ms;
  }

  bool has_team() const { return !team_.empty(); }

  Fighter& fighter_;
  const FighterDef& def_;
  const CombatAISystem& system_;
  const CombatAIView& view_;
  double dt_ms_;
  SeededRng& rng_;
  CombatAIResult& result_;
  FighterAIConfig durations_;
  std::string_view team_;  // of a guard; empty for any other fighter

  Point target_{};
  double heading_ = 0.0;
  double range_ = 0.0;
};

}  // namespace

CombatAIResult CombatAISystem::update(std::span<Fighter* const> fighters, const CombatAIView& view, double dt_ms,
                                      SeededRng& rng) {
  rotate_pack_roles(*this, fighters, dt_ms);
  CombatAIResult result;
  result.movements.reserve(fighters.size());
  for (Fighter* fighter : fighters) {
    if (!fighter->active || fighter->stagger_timer > 0.0 || fighter->is_stationary()) continue;
    enter_due_phases(*fighter);
    Turn(*fighter, *this, view, dt_ms, rng, result).take();
  }
  return result;
}

std::size_t CombatAISystem::place_of(std::string_view fighter_id) const {
  using Entry = std::pair<std::string, PackRole>;
  return role_places.first(std::span<const Entry>(pack_roles), fighter_id, &Entry::first,
                           [](const Entry&) { return true; });
}

std::optional<PackRole> CombatAISystem::role_of(std::string_view fighter_id) const {
  const std::size_t at = place_of(fighter_id);
  return at < pack_roles.size() ? std::optional(pack_roles[at].second) : std::nullopt;
}

void CombatAISystem::merge_repeated_roles() {
  // The merged list only grows at its end, so its index may answer while it is merged, as during a tick.
  const auto received = std::exchange(pack_roles, {});
  role_places = {};
  using Entry = std::pair<std::string, PackRole>;
  role_places.refresh(std::span<const Entry>(pack_roles), &Entry::first);
  for (const auto& [id, role] : received) assign_role(*this, id, role);
  role_places.stop(std::span<const Entry>(pack_roles), &Entry::first);
}

}  // namespace game::systems
