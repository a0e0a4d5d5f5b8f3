// Enemy fighters: what defines one, and its live state. Times are in ms and speeds in units per second.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/geometry.hpp"
#include "game/src/types/melee.hpp"

namespace game::types {

enum class FighterRole : std::uint8_t { Brawler, Gunner, Hybrid };
constexpr auto enum_names(FighterRole) { return json::names("brawler", "gunner", "hybrid"); }

enum class SequenceStepType : std::uint8_t { Telegraph, Melee, Dash, Ranged, Wait, AoeTelegraph };
constexpr auto enum_names(SequenceStepType) {
  return json::names("telegraph", "melee", "dash", "ranged", "wait", "aoe_telegraph");
}

enum class DashDirection : std::uint8_t { Toward, Away, Flank };
constexpr auto enum_names(DashDirection) { return json::names("toward", "away", "flank"); }

enum class FighterAIState : std::uint8_t {
  Idle,
  Approach,
  Retreat,
  Strafe,
  MeleeAttack,
  RangedAttack,
  Dodge,
  Reposition,
  ExecutingSequence,
  SequenceRecovery
};
constexpr auto enum_names(FighterAIState) {
  return json::names("idle", "approach", "retreat", "strafe", "melee_attack", "ranged_attack", "dodge", "reposition",
                     "executing_sequence", "sequence_recovery");
}

// How long each movement phase lasts. The initial values serve a fighter that has no configuration.
struct FighterAIConfig {
  double approach_duration_ms = 2500.0;
  double retreat_duration_ms = 800.0;
  double strafe_duration_ms = 1500.0;
  double idle_duration_ms = 250.0;

  bool operator==(const FighterAIConfig&) const = default;
  static void describe(auto& table) {
    table.record("FighterAIConfig");
    table.required("approachDurationMs", &FighterAIConfig::approach_duration_ms);
    table.required("retreatDurationMs", &FighterAIConfig::retreat_duration_ms);
    table.required("strafeDurationMs", &FighterAIConfig::strafe_duration_ms);
    table.required("idleDurationMs", &FighterAIConfig::idle_duration_ms);
  }
};

struct SequenceStep {
  SequenceStepType type = SequenceStepType::Wait;
  double duration_ms = 0.0;
  std::optional<MeleeStats> melee_stats{};  // none: the fighter's own swing
  std::optional<std::string> pattern_id{};
  std::optional<double> dash_speed{};             // none: three times the fighter's speed
  std::optional<DashDirection> dash_direction{};  // none: toward the target
  std::optional<double> aoe_radius{};

  bool operator==(const SequenceStep&) const = default;
  static void describe(auto& table) {
    table.record("SequenceStep");
    table.required("type", &SequenceStep::type);
    table.required("durationMs", &SequenceStep::duration_ms);
    table.optional("meleeStats", &SequenceStep::melee_stats, json::Omit::WhenNone);
    table.optional("patternId", &SequenceStep::pattern_id, json::Omit::WhenNone);
    table.optional("dashSpeed", &SequenceStep::dash_speed, json::Omit::WhenNone);
    table.optional("dashDirection", &SequenceStep::dash_direction, json::Omit::WhenNone);
    table.optional("aoeRadius", &SequenceStep::aoe_radius, json::Omit::WhenNone);
  }
};

// A scripted attack.
struct AttackSequence {
  std::string name{};
  std::vector<SequenceStep> steps{};
  double recovery_ms = 0.0;
  std::optional<double> min_range{};
  std::optional<double> max_range{};
  double weight = 0.0;  // relative chance among the sequences in range

  bool operator==(const AttackSequence&) const = default;
  static void describe(auto& table) {
    table.record("AttackSequence");
    table.required("name", &AttackSequence::name);
    table.required("steps", &AttackSequence::steps);
    table.required("recoveryMs", &AttackSequence::recovery_ms);
    table.optional_slot("minRange", &AttackSequence::min_range, json::Omit::WhenNone);
    table.optional_slot("maxRange", &AttackSequence::max_range, json::Omit::WhenNone);
    table.required("weight", &AttackSequence::weight);
  }
};

// Takes effect once, when hit points fall to the threshold and every earlier modifier has taken effect.
struct PhaseModifier {
  double hp_threshold = 0.0;  // fraction of the maximum
  std::optional<double> speed_multiplier{};
  std::optional<double> aggression_override{};
  std::optional<std::vector<AttackSequence>> additional_sequences{};
  std::optional<double> damage_multiplier{};
  std::optional<double> recovery_multiplier{};
  std::optional<double> lifesteal{};
  std::optional<double> telegraph_reduction{};

  bool operator==(const PhaseModifier&) const = default;
  static void describe(auto& table) {
    table.record("PhaseModifier");
    table.required("hpThreshold", &PhaseModifier::hp_threshold);
    table.optional("speedMultiplier", &PhaseModifier::speed_multiplier, json::Omit::WhenNone);
    table.optional("aggressionOverride", &PhaseModifier::aggression_override, json::Omit::WhenNone);
    table.optional("additionalSequences", &PhaseModifier::additional_sequences, json::Omit::WhenNone);
    table.optional("damageMultiplier", &PhaseModifier::damage_multiplier, json::Omit::WhenNone);
    table.optional("recoveryMultiplier", &PhaseModifier::recovery_multiplier, json::Omit::WhenNone);
    table.optional("lifesteal", &PhaseModifier::lifesteal, json::Omit::WhenNone);
    table.optional("telegraphReduction", &PhaseModifier::telegraph_reduction, json::Omit::WhenNone);
  }
};

struct FighterDef {
  std::string id{};
  std::string name{};
  FighterRole role = FighterRole::Brawler;
  double hp = 0.0;
  double speed = 0.0;
  MeleeStats melee_stats{};
  std::vector<std::string> patterns{};  // ids of bullet patterns
  double fire_rate = 0.0;               // the time between shots
  double preferred_range = 0.0;
  double melee_threshold = 0.0;  // swings at targets this near
  double dodge_skill = 0.0;      // chance, 0 to 1
  double aggression = 0.0;       // 0 to 1
  std::optional<FighterAIConfig> ai_config{};
  std::optional<std::vector<AttackSequence>> sequences{};
  std::optional<std::vector<PhaseModifier>> phase_modifiers{};
  std::optional<double> hp_regen_per_sec{};
  std::optional<bool> is_stationary{};  // a training dummy
  std::optional<double> frontal_dr{};   // share of melee damage from the front that is shrugged off

  bool operator==(const FighterDef&) const = default;
  static void describe(auto& table) {
    table.record("FighterDef");
    table.required("id", &FighterDef::id);
    table.required("name", &FighterDef::name);
    table.required("role", &FighterDef::role);
    table.required("hp", &FighterDef::hp);
    table.required("speed", &FighterDef::speed);
    table.required("meleeStats", &FighterDef::melee_stats);
    table.required("patterns", &FighterDef::patterns);
    table.required("fireRate", &FighterDef::fire_rate);
    table.required("preferredRange", &FighterDef::preferred_range);
    table.required("meleeThreshold", &FighterDef::melee_threshold);
    table.required("dodgeSkill", &FighterDef::dodge_skill);
    table.required("aggression", &FighterDef::aggression);
    table.optional("aiConfig", &FighterDef::ai_config, json::Omit::WhenNone);
    table.optional("sequences", &FighterDef::sequences, json::Omit::WhenNone);
    table.optional("phaseModifiers", &FighterDef::phase_modifiers, json::Omit::WhenNone);
    table.optional("hpRegenPerSec", &FighterDef::hp_regen_per_sec, json::Omit::WhenNone);
    table.optional("isStationary", &FighterDef::is_stationary, json::Omit::WhenNone);
    table.optional("frontalDr", &FighterDef::frontal_dr, json::Omit::WhenNone);
  }
};

struct ChainHitEntry {
  double time = 0.0;  // simulation time
  std::string source_id{};

  bool operator==(const ChainHitEntry&) const = default;
  static void describe(auto& table) {
    table.record("ChainHitEntry");
    table.required("time", &ChainHitEntry::time);
    table.required("sourceId", &ChainHitEntry::source_id);
  }
};

struct Fighter {
  std::string id{};
  FighterDef def{};
  double x = 0.0;
  double y = 0.0;
  double hp = 0.0;
  double max_hp = 0.0;
  double speed = 0.0;
  bool active = true;  // false once killed
  FighterAIState ai_state = FighterAIState::Idle;
  double ai_state_timer = 0.0;
  double melee_cooldown = 0.0;
  double fire_cooldown = 0.0;
  double facing_angle = 0.0;
  double stagger_timer = 0.0;
  double invuln_timer = 0.0;
  std::optional<AttackSequence> current_sequence{};
  std::uint64_t sequence_step_index = 0;
  double sequence_step_timer = 0.0;
  std::uint64_t phase_index = 0;  // how many phase modifiers have taken effect
  std::optional<double> effective_aggression{};
  std::optional<double> damage_multiplier{};
  std::optional<double> recovery_multiplier{};
  std::optional<double> lifesteal{};
  std::optional<double> telegraph_reduction{};
  std::optional<std::vector<ChainHitEntry>> chain_hit_log{};  // recent melee hits taken; too many trigger a pushback
  std::optional<double> pushback_cooldown{};
  std::optional<std::uint32_t> pushback_trigger_count{};

  Point position() const { return {x, y}; }
  void move_to(Point point) {
    x = point.x;
    y = point.y;
  }
  bool is_stationary() const { return def.is_stationary.value_or(false); }

  bool operator==(const Fighter&) const = default;
  static void describe(auto& table) {
    table.record("Fighter");
    table.required("id", &Fighter::id);
    table.required("def", &Fighter::def);
    table.required("x", &Fighter::x);
    table.required("y", &Fighter::y);
    table.required("hp", &Fighter::hp);
    table.required("maxHp", &Fighter::max_hp);
    table.required("speed", &Fighter::speed);
    table.required("active", &Fighter::active);
    table.required("aiState", &Fighter::ai_state);
    table.required("aiStateTimer", &Fighter::ai_state_timer);
    table.required("meleeCooldown", &Fighter::melee_cooldown);
    table.required("fireCooldown", &Fighter::fire_cooldown);
    table.required("facingAngle", &Fighter::facing_angle);
    table.required("staggerTimer", &Fighter::stagger_timer);
    table.required("invulnTimer", &Fighter::invuln_timer);
    table.optional("currentSequence", &Fighter::current_sequence, json::Omit::WhenNone);
    table.required("sequenceStepIndex", &Fighter::sequence_step_index);
    table.required("sequenceStepTimer", &Fighter::sequence_step_timer);
    table.required("phaseIndex", &Fighter::phase_index);
    table.optional("effectiveAggression", &Fighter::effective_aggression, json::Omit::WhenNone);
    table.optional("damageMultiplier", &Fighter::damage_multiplier, json::Omit::WhenNone);
    table.optional("recoveryMultiplier", &Fighter::recovery_multiplier, json::Omit::WhenNone);
    table.optional("lifesteal", &Fighter::lifesteal, json::Omit::WhenNone);
    table.optional("telegraphReduction", &Fighter::telegraph_reduction, json::Omit::WhenNone);
    table.optional("chainHitLog", &Fighter::chain_hit_log, json::Omit::WhenNone);
    table.optional("pushbackCooldown", &Fighter::pushback_cooldown, json::Omit::WhenNone);
    table.optional("pushbackTriggerCount", &Fighter::pushback_trigger_count, json::Omit::WhenNone);
  }
};

}  // namespace game::types
