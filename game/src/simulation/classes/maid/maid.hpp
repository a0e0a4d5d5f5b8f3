// The maid (the operator class): perfect links, shadows and their echoes, her form, her stomp and her super.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/src/simulation/battle.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

inline constexpr std::uint32_t kMaxShadowHalves = 6;
inline constexpr double kEchoDamageShare = 0.6;
inline constexpr double kTetsuzankoPoseMs = 600.0;  // how long the pose outlasts the dash

void emit_maid_flash(Battle& battle, std::string_view unit_id, std::string_view text, Point at);

// The active swing that a chain swing cut short.
struct CancelledSwing {
  std::optional<ChainLevel> level{};
  double past_halfway_ms = 0.0;
};

// After every chain swing: a cancel just past the halfway point is a perfect link and banks half a shadow. Pass none
// when nothing was cancelled; a replayed buffered press never links.
void note_maid_link(Battle& battle, std::string_view unit_id, std::optional<CancelledSwing> cancelled, Point at);
void try_summon_shadow(Battle& battle, std::string_view unit_id);
// Spends a standing shadow on an incoming hit; when true the caller drops the hit's damage.
bool maid_shadow_absorbs(Battle& battle, std::string_view unit_id);

// Queues a chain swing (no slot) or a special for the unit's shadows to repeat, if it has any.
void queue_clone_echo(Battle& battle, std::string_view unit_id, std::optional<SpecialSlot> slot, double angle);
// Whether the attacker is an echo too faint to stun.
bool echo_suppresses_hitstun(const Battle& battle, std::string_view attacker_id);

// Her super: two shadows that echo everything while the meter drains.
void activate_genei_jin(Battle& battle, std::string_view unit_id);

// Space and super together: enters the form, or leaves it.
void toggle_maid_form(Battle& battle, std::string_view unit_id);
bool maid_form_casting(const Battle& battle, std::string_view unit_id);
bool maid_smg_sprinting(const Battle& battle, std::string_view unit_id);

// In form, turns a chain swing that is about to start into one half of a pair. Otherwise changes nothing.
void shape_maid_form_swing(const Battle& battle, std::string_view unit_id, ChainLevel level, MeleeStats& stats,
                           double& angle, std::int8_t& side);
// In form, swings or schedules the other half. `side` is the one from before shaping.
void follow_with_second_blade(Battle& battle, std::string_view unit_id, ChainLevel level, Point aim, std::int8_t side,
                              double swing_ms);

// A Tetsuzanko's immunity to bullets; with Reckless Drive, to everything, for half her hit points.
void shield_tetsuzanko(Battle& battle, std::string_view unit_id, double duration_ms);
// The stomp lands when its swing ends. An echo's is offset from her, and weaker. A move without a swing or a radius
// stamps nothing.
void schedule_stomp(Battle& battle, std::string_view unit_id, const SpecialMoveDef& def,
                    std::optional<Point> echo_offset = std::nullopt);

// The held Tetsuzanko of a build with Launch Dynamics. The caller has already ended the holds of staggered units.
void hold_tetsuzanko(Battle& battle, std::string_view unit_id, const InputSnapshot& input);

// Timer actions; each applies its own gate.
void fire_timer(Battle& battle, const MaidFormSecondBlade& blade);
void fire_timer(Battle& battle, const StompAoe& action);

// Upkeep. The first runs before the tick's inputs; the others in the combat step.
void note_maid_hp_seen(Battle& battle);
void update_genei_jin(Battle& battle);
void update_maid_shadows(Battle& battle);
void update_maid_forms(Battle& battle);

// 0 to 3, and none for any other class.
std::optional<std::uint8_t> get_maid_rage_stage(const Battle& battle, std::string_view unit_id);

}  // namespace game::simulation
