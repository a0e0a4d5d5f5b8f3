// Everything about a battle that changes, as one copyable value. It is at once the live state, the rollback snapshot
// and the whole-state body of a message. Maps are keyed by unit id unless they say otherwise.
#pragma once

#include <algorithm>
#include <tuple>

#include "game/src/json/schema.hpp"
#include "game/src/systems/arena.hpp"
#include "game/src/systems/assassin_poker.hpp"
#include "game/src/systems/bullet.hpp"
#include "game/src/systems/class_special.hpp"
#include "game/src/systems/combat_ai.hpp"
#include "game/src/systems/combo.hpp"
#include "game/src/systems/dungeon.hpp"
#include "game/src/systems/enemy.hpp"
#include "game/src/systems/melee.hpp"
#include "game/src/systems/parry.hpp"
#include "game/src/systems/projection.hpp"
#include "game/src/systems/weapon.hpp"
#include "game/src/timer_queue.hpp"
#include "game/src/types/campaign_state.hpp"
#include "game/src/types/class_state/agent.hpp"
#include "game/src/types/class_state/assassin.hpp"
#include "game/src/types/class_state/dictator.hpp"
#include "game/src/types/class_state/fighter.hpp"
#include "game/src/types/class_state/heiress.hpp"
#include "game/src/types/class_state/maid.hpp"
#include "game/src/types/class_state/shared.hpp"
#include "game/src/types/class_state/star.hpp"
#include "game/src/types/class_state/vampire.hpp"
#include "game/src/types/class_state/witch.hpp"
#include "game/src/types/events.hpp"
#include "game/src/utils/list_places.hpp"
#include "game/src/utils/ordered_map.hpp"
#include "game/src/utils/random.hpp"

namespace game::types {

inline constexpr std::uint32_t kPreRoundTicks = 325;

// A melee press waiting for its chance: chain level, aim x, aim y, and when it expires on the battle clock.
using BufferedPress = std::tuple<ChainLevel, double, double, double>;

struct DummyHit {
  double last_hit_ms = 0.0;
  std::uint32_t count = 0;

  bool operator==(const DummyHit&) const = default;
};

// What an exact rollback needs and the wire does not carry. Loading a state that was read from JSON leaves all of it
// alone.
struct UnsentState {
  bool is_complete = false;  // false in a state read from JSON, where the members below mean nothing

  systems::ComboSystem combo;
  OrderedMap<DummyHit> dummy_hits;                     // by fighter id
  std::vector<std::vector<FighterDef>> pending_waves;  // first wave first
  double wave_timer_ms = 0.0;
  OrderedMap<double> heart_bleed_this_tick;  // hp that the latest heart bleed drained
  // Purchases of one campaign step, shown by the next.
  std::vector<ExplosionEvent> pending_breach_blasts;
  std::vector<PositionEvent> pending_purchase_flashes;

  bool operator==(const UnsentState&) const = default;
};

struct GameSimulationState : UnsentState {
  // The units' skill builds, by unit id in the order of their configurations. Filled in complete snapshots only: the
  // live builds are in the unit configurations. Neither sent nor loaded as state; a load puts them back into the
  // configurations.
  std::vector<std::pair<std::string, std::optional<SkillBuild>>> saved_skill_builds;

  std::uint64_t frame_number = 0;
  double sim_time_ms = 0.0;  // already advanced when a tick runs its steps
  SeededRng rng;

  systems::MeleeSystem melee;
  systems::BulletSystem bullets;
  systems::ProjectionSystem projections;
  systems::EnemySystem enemies;
  systems::WeaponSystem weapons;
  systems::ParrySystem parry;
  systems::ClassSpecialSystem class_specials;
  systems::ArenaSystem arena;
  std::optional<systems::DungeonSystem> dungeon;  // present in dungeon mode
  systems::CombatAISystem combat_ai;

  std::vector<FriendlyProjectile> friendly_projectiles;
  OrderedMap<double> unit_fire_timers;  // ms until the next shot
  OrderedMap<double> chain_damage_accum;
  OrderedMap<double> pending_special_stun;       // ms of stun that the unit's next melee hit adds
  OrderedMap<double> special_projectile_invuln;  // any entry makes the unit immune to enemy bullets
  SimTimerQueue timer_queue;
  std::vector<ActiveRaySpecial> active_ray_specials;

  OrderedMap<GeneiJinEntry> genei_jin_state;
  OrderedMap<std::uint32_t> maid_shadow_halves;
  OrderedMap<MaidShadows> maid_shadows;
  OrderedMap<MaidRage> maid_rage;
  OrderedMap<double> skill_after_b_ms;  // ms left of the after-B damage bonus
  OrderedMap<double> super_buffs;       // ms left of a running super
  OrderedMap<JuggleEntry> juggles;      // by juggled target
  OrderedMap<FighterStance> fighter_stance;
  OrderedMap<double> stance_cooldowns;  // ms
  OrderedMap<FighterInstall> fighter_install;
  OrderedMap<FighterStunBar> fighter_stun;
  OrderedMap<bool> prev_shift_held;  // fighters and assassins only
  OrderedMap<ChainLevel> blocked_recovery;
  OrderedMap<KnifeInFlight> assassin_knife;
  OrderedMap<systems::AssassinPoker> assassin_poker;
  OrderedMap<AssassinCardPress> assassin_card_pending;
  OrderedMap<AssassinCardPress> assassin_b_pending;
  OrderedMap<AssassinCardStorm> assassin_card_storm;
  OrderedMap<KnifeInFlight> agent_knife;
  OrderedMap<double> agent_lunge_window;  // ms left
  OrderedMap<RechargeChannel> agent_recharge;
  OrderedMap<DictatorStance> dictator_stance;
  OrderedMap<double> dictator_armor;      // ms left
  OrderedMap<double> dictator_bloodlust;  // 0 to 300
  OrderedMap<bool> dictator_whip_form;
  OrderedMap<DictatorWhipRekka> dictator_whip_rekka;
  OrderedMap<bool> dictator_whip_unpaid;
  OrderedMap<DictatorWhipSpray> dictator_whip_spray;
  OrderedMap<std::pair<std::string, double>> dictator_last_press;  // the move and when it was pressed
  OrderedMap<double> dictator_c_pending;                           // ms held
  OrderedMap<double> dictator_hp_seen;
  OrderedMap<double> dictator_bloodlust_idle;  // ms without gain
  OrderedMap<AkRecoilState> ak_recoil;
  std::vector<OrbitalMark> dictator_orbital_marks;
  OrderedMap<WitchOverheat> witch_overheat;
  OrderedMap<double> bleed_buildup;
  OrderedMap<WitchHeatBurst> witch_heat_burst;
  OrderedMap<WitchPull> witch_pull;
  OrderedMap<WitchPanties> witch_panties;
  OrderedMap<double> witch_charge;                // ms held; serves every class's holds
  OrderedMap<std::uint8_t> witch_pending_button;  // the hold's code; serves every class's holds
  OrderedMap<double> witch_a_pending;             // ms held
  OrderedMap<double> witch_redline_freeze;        // ms left
  OrderedMap<WitchPantyFlash> witch_panty_flash;
  OrderedMap<VampireFollowup> vampire_followup;
  OrderedMap<VampireRekka> vampire_rekka;
  OrderedMap<VampireBaseball> vampire_baseball;
  OrderedMap<VampireSlam> vampire_slam;
  OrderedMap<double> vampire_chain_slow;  // ms left, by slowed target
  OrderedMap<VampireFormState> vampire_form;
  OrderedMap<CrimsonChains> crimson_chains;
  OrderedMap<double> heiress_counter;
  OrderedMap<std::uint8_t> heiress_decree_buffs;  // a set of bits
  OrderedMap<HeiressEyeBeam> heiress_eye_beam;
  OrderedMap<HeiressUncrowning> heiress_uncrowning;
  OrderedMap<MaidForm> maid_form;
  OrderedMap<double> maid_form_cast_until;  // a time on the battle clock
  OrderedMap<double> maid_form_root_until;  // a time on the battle clock
  OrderedMap<HeiressSuperCharge> heiress_super_charge;
  OrderedMap<HeiressSuperCriticalEdge> heiress_super_critical_edge;
  OrderedMap<double> star_railgun_charge;  // 0 to 100
  OrderedMap<StarSeismic> star_seismic;
  OrderedMap<StarLastAction> star_last_action;
  OrderedMap<StarSnakes> star_snakes;
  OrderedMap<StarMoveDir> star_move_dir;
  OrderedMap<SniperScope> sniper_scope;

  OrderedMap<std::uint32_t> unit_ammo;       // absent means a full magazine
  OrderedMap<double> unit_reload_remaining;  // ms; present while a reload runs
  OrderedMap<double> unit_trigger_idle_ms;
  OrderedMap<BufferedPress> melee_press_buffer;
  OrderedMap<std::uint32_t> unit_reserve_mags;
  OrderedMap<std::vector<std::string>> unit_special_skills;
  OrderedMap<double> iron_resolve_slow;  // ms left
  OrderedMap<double> iron_resolve_hp_seen;

  std::uint32_t super_freeze_frames = 0;
  std::vector<std::string> pvp_player_ids;  // two or more turn the player-against-player rules on
  utils::ListPlaces pvp_player_places;      // in memory only; refreshed by each `IndexesInUse`, and reset by a new list
  OrderedMap<bool> player_space_held;
  std::uint32_t pre_round_countdown = kPreRoundTicks;  // ticks
  bool battle_ended = false;
  std::optional<BattleEndResult> last_battle_result;
  bool should_restart = false;
  std::int32_t restart_countdown = -1;  // ticks; -1 until a battle between players ends
  double score = 0.0;
  std::uint32_t graze_count = 0;
  std::optional<PvpCampaignSimState>
      pvp_campaign;  // in a snapshot, present exactly in campaign mode; see Battle::campaign

  bool operator==(const GameSimulationState&) const = default;
  static void describe(auto& table) {
    using State = GameSimulationState;
    using enum json::Omit;
    table.record("GameSimulationState");
    table.keep_map_order();
    table.required("frameNumber", &State::frame_number);
    table.required("simTimeMs", &State::sim_time_ms);
    table.required("rngState", &State::rng);
    table.required("melee", &State::melee);
    table.required("bullets", &State::bullets);
    table.required("projections", &State::projections);
    table.required("enemies", &State::enemies);
    table.required("weapons", &State::weapons);
    table.required("parry", &State::parry);
    table.required("classSpecials", &State::class_specials);
    table.required("arena", &State::arena);
    table.optional_slot("dungeon", &State::dungeon);
    table.required("combatAI", &State::combat_ai);
    table.required("friendlyProjectiles", &State::friendly_projectiles);
    table.required("unitFireTimers", &State::unit_fire_timers);
    table.required("chainDamageAccum", &State::chain_damage_accum);
    table.required("pendingSpecialStun", &State::pending_special_stun);
    table.required("specialProjectileInvuln", &State::special_projectile_invuln);
    table.required("timerQueue", &State::timer_queue);
    table.required("activeRaySpecials", &State::active_ray_specials);
    table.required("geneiJinState", &State::genei_jin_state);
    table.defaulted("maidShadowHalves", &State::maid_shadow_halves, WhenEmpty);
    table.defaulted("maidShadows", &State::maid_shadows, WhenEmpty);
    table.defaulted("maidRage", &State::maid_rage, WhenEmpty);
    table.defaulted("skillAfterBMs", &State::skill_after_b_ms, WhenEmpty);
    table.defaulted("superBuffs", &State::super_buffs, WhenEmpty);
    table.defaulted("juggles", &State::juggles, WhenEmpty);
    table.defaulted("fighterStance", &State::fighter_stance, WhenEmpty);
    table.defaulted("stanceCooldowns", &State::stance_cooldowns, WhenEmpty);
    table.defaulted("fighterInstall", &State::fighter_install, WhenEmpty);
    table.defaulted("fighterStun", &State::fighter_stun, WhenEmpty);
    table.defaulted("prevShiftHeld", &State::prev_shift_held, WhenEmpty);
    table.defaulted("blockedRecovery", &State::blocked_recovery);
    table.defaulted("assassinKnife", &State::assassin_knife, WhenEmpty);
    table.defaulted("assassinPoker", &State::assassin_poker, WhenEmpty);
    table.defaulted("assassinCardPending", &State::assassin_card_pending, WhenEmpty);
    table.defaulted("assassinBPending", &State::assassin_b_pending, WhenEmpty);
    table.defaulted("assassinCardStorm", &State::assassin_card_storm, WhenEmpty);
    table.defaulted("agentKnife", &State::agent_knife, WhenEmpty);
    table.defaulted("agentLungeWindow", &State::agent_lunge_window, WhenEmpty);
    table.defaulted("agentRecharge", &State::agent_recharge, WhenEmpty);
    table.defaulted("dictatorStance", &State::dictator_stance, WhenEmpty);
    table.defaulted("dictatorArmor", &State::dictator_armor, WhenEmpty);
    table.defaulted("dictatorBloodlust", &State::dictator_bloodlust, WhenEmpty);
    table.defaulted("dictatorWhipForm", &State::dictator_whip_form, WhenEmpty);
    table.defaulted("dictatorWhipRekka", &State::dictator_whip_rekka, WhenEmpty);
    table.defaulted("dictatorWhipUnpaid", &State::dictator_whip_unpaid, WhenEmpty);
    table.defaulted("dictatorWhipSpray", &State::dictator_whip_spray, WhenEmpty);
    table.defaulted("dictatorLastPress", &State::dictator_last_press, WhenEmpty);
    table.defaulted("dictatorCPending", &State::dictator_c_pending, WhenEmpty);
    table.defaulted("dictatorHpSeen", &State::dictator_hp_seen, WhenEmpty);
    table.defaulted("dictatorBloodlustIdle", &State::dictator_bloodlust_idle, WhenEmpty);
    table.defaulted("akRecoil", &State::ak_recoil, WhenEmpty);
    table.defaulted("dictatorOrbitalMarks", &State::dictator_orbital_marks, WhenEmpty);
    table.defaulted("witchOverheat", &State::witch_overheat, WhenEmpty);
    table.defaulted("bleedBuildup", &State::bleed_buildup, WhenEmpty);
    table.defaulted("witchHeatBurst", &State::witch_heat_burst, WhenEmpty);
    table.defaulted("witchPull", &State::witch_pull, WhenEmpty);
    table.defaulted("witchPanties", &State::witch_panties, WhenEmpty);
    table.defaulted("witchCharge", &State::witch_charge, WhenEmpty);
    table.defaulted("witchPendingButton", &State::witch_pending_button, WhenEmpty);
    table.defaulted("witchAPending", &State::witch_a_pending, WhenEmpty);
    table.defaulted("witchRedlineFreeze", &State::witch_redline_freeze, WhenEmpty);
    table.defaulted("witchPantyFlash", &State::witch_panty_flash, WhenEmpty);
    table.defaulted("vampireFollowup", &State::vampire_followup, WhenEmpty);
    table.defaulted("vampireRekka", &State::vampire_rekka, WhenEmpty);
    table.defaulted("vampireBaseball", &State::vampire_baseball, WhenEmpty);
    table.defaulted("vampireSlam", &State::vampire_slam, WhenEmpty);
    table.defaulted("vampireChainSlow", &State::vampire_chain_slow, WhenEmpty);
    table.defaulted("vampireForm", &State::vampire_form, WhenEmpty);
    table.defaulted("crimsonChains", &State::crimson_chains, WhenEmpty);
    table.defaulted("heiressCounter", &State::heiress_counter, WhenEmpty);
    table.defaulted("heiressDecreeBuffs", &State::heiress_decree_buffs, WhenEmpty);
    table.defaulted("heiressEyeBeam", &State::heiress_eye_beam, WhenEmpty);
    table.defaulted("heiressUncrowning", &State::heiress_uncrowning, WhenEmpty);
    table.defaulted("maidForm", &State::maid_form, WhenEmpty);
    table.defaulted("maidFormCastUntil", &State::maid_form_cast_until, WhenEmpty);
    table.defaulted("maidFormRootUntil", &State::maid_form_root_until, WhenEmpty);
    table.defaulted("heiressSuperCharge", &State::heiress_super_charge, WhenEmpty);
    table.defaulted("heiressSuperCriticalEdge", &State::heiress_super_critical_edge, WhenEmpty);
    table.defaulted("starRailgunCharge", &State::star_railgun_charge, WhenEmpty);
    table.defaulted("starSeismic", &State::star_seismic, WhenEmpty);
    table.defaulted("starLastAction", &State::star_last_action, WhenEmpty);
    table.defaulted("starSnakes", &State::star_snakes, WhenEmpty);
    table.defaulted("starMoveDir", &State::star_move_dir, WhenEmpty);
    table.defaulted("sniperScope", &State::sniper_scope, WhenEmpty);
    table.defaulted("unitAmmo", &State::unit_ammo, WhenEmpty);
    table.defaulted("unitReloadRemaining", &State::unit_reload_remaining, WhenEmpty);
    table.defaulted("unitTriggerIdleMs", &State::unit_trigger_idle_ms, WhenEmpty);
    table.defaulted("meleePressBuffer", &State::melee_press_buffer, WhenEmpty);
    table.defaulted("unitReserveMags", &State::unit_reserve_mags, WhenEmpty);
    table.defaulted("unitSpecialSkills", &State::unit_special_skills, WhenEmpty);
    table.defaulted("ironResolveSlow", &State::iron_resolve_slow, WhenEmpty);
    table.defaulted("ironResolveHpSeen", &State::iron_resolve_hp_seen, WhenEmpty);
    table.required("superFreezeFrames", &State::super_freeze_frames);
    table.required("pvpPlayerIds", &State::pvp_player_ids);
    table.required("playerSpaceHeld", &State::player_space_held);
    table.required("preRoundCountdown", &State::pre_round_countdown);
    table.required("battleEnded", &State::battle_ended);
    table.optional_slot("lastBattleResult", &State::last_battle_result);
    table.required("shouldRestart", &State::should_restart);
    table.required("restartCountdown", &State::restart_countdown);
    table.required("score", &State::score);
    table.required("grazeCount", &State::graze_count);
    table.optional("pvpCampaign", &State::pvp_campaign, WhenNone);
  }
};

}  // namespace game::types
