// The dictator: a bloodlust meter that pays for echoes of her moves and for whip form, and an orbital strike.
// Every operation does nothing for a unit it does not apply to.
#pragma once

#include <optional>
#include <string_view>

#include "game/src/types/class_special.hpp"
#include "game/src/types/geometry.hpp"
#include "game/src/types/net_input.hpp"
#include "game/src/types/tavrin.hpp"
#include "game/src/types/timer_action.hpp"

namespace game::simulation {

struct Battle;

inline constexpr double kRoundhouseChargeMs = 700.0;
inline constexpr double kDominationWindupMs = 950.0;

DictatorStance get_dictator_stance(const Battle& battle, std::string_view id);
double get_dictator_bloodlust(const Battle& battle, std::string_view id);
bool dictator_in_whip_form(const Battle& battle, std::string_view id);
void add_dictator_bloodlust(Battle& battle, std::string_view id, double amount);
void emit_dictator_flash(Battle& battle, std::string_view id, std::string_view text, Point at);

// Records a press, and pays for its echo when it quickly repeats the last one. The label is a slot letter, "S" for the
// super, or "MA", "MB" or "MC" for a chain swing. True when an echo is coming.
bool try_spend_bloodlust_echo(Battle& battle, std::string_view id, std::string_view label, Point aim);
// The same, but only when the last recorded press bore this label.
bool try_spend_bloodlust_repress(Battle& battle, std::string_view id, std::string_view label, Point aim);

// For every landed swing or round; a clone's hits count for its owner. True when the hit should show blood.
std::optional<bool> note_katana_blood_hit(Battle& battle, std::string_view attacker_id,
                                          std::optional<std::string_view> weapon_type);
void note_whip_special_land(Battle& battle, std::string_view attacker_id, std::optional<std::string_view> weapon_type);
void note_whip_ranged_hit(Battle& battle, std::string_view source_id, std::optional<std::string_view> kind);

// Opens the charge of Roundhouse Kick, unless something is held already.
void begin_roundhouse_charge(Battle& battle, std::string_view id);
// Domination's armoured wind-up, once the press is paid for.
void begin_domination(Battle& battle, std::string_view id, const SpecialMoveDef& def, Point aim);
// The grab at the end of Neck Scissor's lunge.
void resolve_neck_scissor(Battle& battle, std::string_view id);
void execute_dictator_whip_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim);
// The super, meter included.
void activate_dictator_super(Battle& battle, std::string_view id, Point aim);

// One input's worth of a held C press: Neck Scissor when tapped, the self-stab transform when held.
void advance_dictator_c_press(Battle& battle, std::string_view id, const InputSnapshot& input);
// One input's worth of each held special, for a unit that is not staggered.
void advance_roundhouse_charge(Battle& battle, std::string_view id, const InputSnapshot& input);
void advance_coil_snare_charge(Battle& battle, std::string_view id, const InputSnapshot& input);
void advance_blood_rite_spray(Battle& battle, std::string_view id, const InputSnapshot& input);
// Ends a running spray with its recovery.
void dictator_whip_stop_spray(Battle& battle, std::string_view id);

// Timer actions; each applies its own gate.
void fire_timer(Battle& battle, const DictatorSliceTell& tell);
void fire_timer(Battle& battle, const DictatorSliceResolve& slice);
void fire_timer(Battle& battle, const DictatorWhipRekkaFollowup& followup);
void fire_timer(Battle& battle, const BloodlustEcho& echo);

// Among the class upkeeps: orbital marks (which wait out a super freeze), then Domination's armour.
void update_dictator_specials(Battle& battle);
// At the end of the combat step: bloodlust's income and drains, then the Iron Heel windows.
void update_dictator_bloodlust(Battle& battle);

}  // namespace game::simulation
