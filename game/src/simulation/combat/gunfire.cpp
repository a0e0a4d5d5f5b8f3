#include "game/src/simulation/combat/gunfire.hpp"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <string>
#include <utility>

#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/rounds.hpp"
#include "game/src/simulation/combat/swings.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::simulation {
namespace {

struct Ballistics {
  double speed = 0.0;
  double radius = 0.0;
};
constexpr Ballistics kPistol{400.0, 3.0};
constexpr Ballistics kShotgun{350.0, 3.0};
constexpr Ballistics kRifle{600.0, 3.0};
constexpr Ballistics kLauncher{200.0, 6.0};
constexpr Ballistics kAk{620.0, 3.0};
constexpr Ballistics kRevolver{560.0, 4.0};
constexpr Ballistics kBloodDonut{140.0, 26.0};
constexpr Ballistics kSniper{900.0, 3.5};

// A gun that scatters every round, and whose rounds die at its range.
struct Spray {
  Ballistics ballistics;
  double scatter = 0.0;  // radians to either side
  double default_range = 0.0;
};
constexpr Spray kSmg{{900.0, kSmgRoundRadius}, 0.17, 230.0};
constexpr Spray kUzi{{540.0, kUziRoundRadius}, 0.12, 190.0};

// A gun that scatters more the longer its string of shots runs.
struct Recoil {
  double reset_ms = 0.0;
  std::uint32_t free_shots = 0;
  double step = 0.0;  // radians per further shot
  double cap = 0.0;
};
constexpr Recoil kAkRecoil{300.0, 3, 0.05, 0.28};
constexpr Recoil kRevolverRecoil{450.0, 2, 0.07, 0.4};

constexpr double kPullHeat = 20.0;
constexpr int kPelletsEachSide = 2;
constexpr double kPelletStep = 0.2;
constexpr double kUnchargedShare = 0.3;
constexpr double kChargeShare = 0.7;
constexpr double kBloodDonutLifeMs = 4000.0;
constexpr double kTwinTurn = 0.15;

constexpr double kLeastAimMs = 250.0;
constexpr double kSniperRecoveryMs = 450.0;
constexpr double kMegaRadiusFactor = 3.0;
constexpr double kEchoDamage = 0.7;
constexpr double kEchoIntervalMs = 90.0;

// One pull of the trigger, and the ways in which the guns answer it.
struct Pull {
  Battle& battle;
  std::string_view unit_id;
  Point origin;
  double angle = 0.0;
  double damage = 0.0;

  FriendlyProjectile& shoot(Ballistics ballistics, double turn = 0.0) const {
    return spawn_round(battle, unit_id,
                       {.at = origin,
                        .angle = angle + turn,
                        .speed = ballistics.speed,
                        .damage = damage,
                        .radius = ballistics.radius});
  }

  double scatter(double spread) const { return spread * (2.0 * battle.state.rng.next_fraction() - 1.0); }

  double kick(const Recoil& recoil) const {
    AkRecoilState& string = battle.state.ak_recoil[unit_id];
    if (battle.now() - string.last_fire_ms > recoil.reset_ms) string.shots = 0;
    const double spread = std::fmin(saturating_sub(string.shots, recoil.free_shots) * recoil.step, recoil.cap);
    string = {saturating_add(string.shots, 1), battle.now()};
    return spread > 0.0 ? scatter(spread) : 0.0;
  }

  void spray(const RangedWeaponDef& weapon, const Spray& gun) const {
    FriendlyProjectile& round = shoot(gun.ballistics, scatter(gun.scatter));
    round.kind = json::name_of(weapon.type);
    round.max_age_ms = weapon.max_range.value_or(gun.default_range) / gun.ballistics.speed * 1000.0;
  }

  // A rifle charges from its previous shot.
  void shoot_charged(std::optional<double> charge_time_ms) const {
    FriendlyProjectile& round = shoot(kRifle);
    if (charge_time_ms) {
      const std::optional<double> since = battle.state.weapons.charge_start_times.take(unit_id);
      const double charge = since ? std::fmin((battle.now() - *since) / *charge_time_ms, 1.0) : 0.0;
      round.damage = std::round((kUnchargedShare + kChargeShare * charge) * damage);
    }
    battle.state.weapons.start_charge(unit_id, battle.now());
  }

  // False when the gun did not go off at all.
  bool fire(const RangedWeaponDef& weapon) const {
    using enum RangedWeaponType;
    switch (weapon.type) {
      case Pistol: shoot(kPistol); break;
      case Shotgun:
        for (int pellet = -kPelletsEachSide; pellet <= kPelletsEachSide; ++pellet)
          shoot(kShotgun, pellet * kPelletStep);
        break;
      case Rifle: shoot_charged(weapon.charge_time_ms); break;
      case Launcher: shoot(kLauncher).aoe_radius = weapon.aoe_radius; break;
      case Ak: shoot(kAk, kick(kAkRecoil)); break;
      case Revolver: shoot(kRevolver, kick(kRevolverRecoil)); break;
      case Smg:
        spray(weapon, kSmg);
        if (is_class(battle, unit_id, UnitClass::Operator)) {
          battle.state.maid_rage[unit_id].last_smg_fire_ms = battle.now();
        }
        break;
      case Uzi: spray(weapon, kUzi); break;
      case BloodDonut: {
        FriendlyProjectile& donut = shoot(kBloodDonut);
        donut.kind = "blood_donut";
        donut.max_age_ms = kBloodDonutLifeMs;
        break;
      }
      case Sniper: shoot(kSniper).kind = "sniper"; break;
      case Barrett: return pull_assassin_rifle(battle, unit_id, origin, angle, damage);
      case Railgun:  // its beam is the star's own business
        break;
    }
    return true;
  }
};

bool is_fresh_round_of(const FriendlyProjectile& round, std::string_view unit_id) {
  return round.source_id == unit_id && round.age == 0.0;
}

// Ether Sacrifice doubles the rounds just fired, the newest first.
void add_twin_rounds(std::vector<FriendlyProjectile>& rounds, std::string_view unit_id) {
  for (std::size_t i = rounds.size(); i > 0 && is_fresh_round_of(rounds[i - 1], unit_id); --i) {
    FriendlyProjectile twin = rounds[i - 1];
    const double speed = length_of(twin.vx, twin.vy);
    const double angle = std::atan2(twin.vy, twin.vx) + kTwinTurn;
    twin.vx = speed * std::cos(angle);
    twin.vy = speed * std::sin(angle);
    rounds.push_back(std::move(twin));
  }
}

void make_mega(FriendlyProjectile& round) {
  round.radius *= kMegaRadiusFactor;
  round.kind = "sniper_mega";
}

// The shot or its twin. The twins of other rounds that the unit has just made may lie behind them in the list.
void make_newest_shot_mega(std::vector<FriendlyProjectile>& rounds, std::string_view unit_id) {
  auto newest_first = rounds | std::views::reverse;
  const auto shot = std::ranges::find_if(newest_first, [&](const FriendlyProjectile& round) {
    return round.kind == "sniper" && is_fresh_round_of(round, unit_id);
  });
  if (shot != newest_first.end()) make_mega(*shot);
}

// One shot spends every decree that the heiress has earned.
void spend_decrees(Battle& battle, std::string_view unit_id, Point origin, double angle, double damage) {
  const std::uint8_t decrees = battle.state.heiress_decree_buffs.value_or(unit_id, 0);
  if (decrees == 0) return;
  battle.state.heiress_decree_buffs.erase(unit_id);
  const bool mega = (decrees & kDecreeMega) != 0;
  if (mega) make_newest_shot_mega(battle.state.friendly_projectiles, unit_id);
  if ((decrees & kDecreeEcho) == 0) return;
  for (const double delay_ms : {kEchoIntervalMs, 2.0 * kEchoIntervalMs}) {
    battle.schedule(HeiressSniperEcho{.unit_id = std::string(unit_id),
                                      .x = origin.x,
                                      .y = origin.y,
                                      .angle = angle,
                                      .damage = std::round(damage * kEchoDamage),
                                      .mega = mega},
                    delay_ms);
  }
}

void take_scoped_shot(Battle& battle, std::string_view unit_id, Point origin, Point aim) {
  GameSimulationState& state = battle.state;
  if (state.unit_fire_timers.value_or(unit_id, 0.0) > 0.0 || state.unit_reload_remaining.contains(unit_id)) return;
  if (!carries_gun(battle, unit_id, RangedWeaponType::Sniper)) return;
  const RangedWeaponDef& gun = *get_unit_loadout(battle, unit_id)->secondary;
  if (get_unit_ammo(battle, unit_id) == 0U) {
    try_start_reload(battle, unit_id, gun.reload_ms);
    return;
  }
  if (!pay_weapon_cost(battle, unit_id, gun.ether_cost)) return;

  fire_weapon(battle, unit_id, gun, origin, aim);
  spend_decrees(battle, unit_id, origin, angle_to(origin, aim), gun.damage);
  spend_rounds(battle, unit_id, 1, gun.reload_ms);
  state.unit_fire_timers.insert(unit_id, gun.fire_rate);
  state.projections.apply_recovery(unit_id, kSniperRecoveryMs);
}

bool can_hold_scope(const Battle& battle, std::string_view unit_id) {
  return deployed_body(battle, unit_id) &&
         skill_tree::socket_usable(get_unit_skill_build(battle, unit_id), SocketId::Ranged) &&
         !battle.state.parry.is_blocking(unit_id) && !battle.state.projections.is_staggered(unit_id);
}

}  // namespace

void fire_weapon(Battle& battle, std::string_view unit_id, const RangedWeaponDef& weapon, Point origin, Point aim) {
  battle.state.projections.add_heat(unit_id, kPullHeat);
  const Pull pull{battle, unit_id, origin, angle_to(origin, aim), weapon.damage};
  if (pull.fire(weapon) && unit_has_upgrade(battle, unit_id, UpgradeId::EtherSacrifice)) {
    add_twin_rounds(battle.state.friendly_projectiles, unit_id);
  }
}

void handle_sniper_scope(Battle& battle, std::string_view unit_id, const InputSnapshot& input) {
  if (!find_body(battle, unit_id)) return;
  OrderedMap<SniperScope>& scopes = battle.state.sniper_scope;
  const Point origin = proj_pos(battle, unit_id);
  const Point aim{input.aim_x, input.aim_y};
  if (!can_hold_scope(battle, unit_id)) {
    scopes.erase(unit_id);
  } else if (!input.shift_held) {
    const std::optional<SniperScope> scope = scopes.take(unit_id);
    if (scope && scope->elapsed_ms >= kLeastAimMs) take_scoped_shot(battle, unit_id, origin, aim);
  } else if (input.space_held && battle.state.weapons.is_in_chain(unit_id)) {
    scopes.erase(unit_id);
    execute_combo_ender(battle, unit_id, origin, aim);
  } else {
    SniperScope& scope = scopes[unit_id];
    scope = {scope.elapsed_ms + kTickMs, angle_to(origin, aim)};
  }
}

std::optional<double> get_sniper_scope_angle(const Battle& battle, std::string_view unit_id) {
  const SniperScope* scope = battle.state.sniper_scope.find(unit_id);
  return scope ? std::optional(scope->angle) : std::nullopt;
}

void fire_timer(Battle& battle, const HeiressSniperEcho& echo) {
  if (!deployed_body(battle, echo.unit_id)) return;
  FriendlyProjectile& round = Pull{battle, echo.unit_id, {echo.x, echo.y}, echo.angle, echo.damage}.shoot(kSniper);
  round.kind = "sniper";
  if (echo.mega) make_mega(round);
}

}  // namespace game::simulation
