// The small verbs that every move is made of: hurt, stagger, push, juggle and make a round.
// Hurting a unit, and its other vitals, are operations of `ProjectionSystem`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/src/simulation/battle.hpp"
#include "game/src/simulation/queries.hpp"

namespace game::simulation {

inline constexpr double kFighterRadius = 15.0;
inline constexpr double kUnitRadius = 18.0;
inline constexpr double kKillScore = 100.0;
inline constexpr double kGlassCannonDamage = 1.5;

// A clone's swings go by "clone_<owner>_<counter>". Any other id is its own owner.
inline bool is_clone_id(std::string_view id) { return id.starts_with("clone_"); }
std::string resolve_clone_id(std::string_view id);

// Hurts the first active fighter with the id, unless it is invulnerable. True, and scored, when that killed it.
// `EnemySystem::damage_fighter` does the same without the score.
bool hurt_fighter(Battle& battle, std::string_view fighter_id, double amount);
// Hurts a fighter as above, or a unit with melee damage, and shows the number at `target.at`: a fighter's names the
// attacker and a unit's the victim. It asks neither a unit's guard nor its shadows.
void hurt_target(Battle& battle, const Target& target, std::string_view attacker_id, double amount);

// Staggers a deployed unit, else an active fighter (never one that is executing a sequence): for the rules that name
// the victim by its id alone, as the juggle holds do.
void stagger(Battle& battle, std::string_view id, double ms);
// Staggers what the target stands for, even when a unit and a fighter share its id: the unit, or the first active
// fighter with the id unless it is executing a sequence.
void stagger_target(Battle& battle, const Target& target, double ms);
// Moves a deployed unit, else an active fighter.
void move_entity(Battle& battle, std::string_view id, Point to);
// Moves what the target stands for, even when a unit and a fighter share its id: the unit's body, or the first
// fighter with the id while that one is still active.
void move_target(Battle& battle, const Target& target, Point to);
// Pushes a body or a fighter from where it stands, as far as the arena lets it go.
void knock_back(const Battle& battle, auto& body, double angle, double distance) {
  const Point to = battle.state.arena.apply_knockback({body.x, body.y}, angle, distance);
  body.x = to.x;
  body.y = to.y;
}
// The same for a deployed unit, else an active fighter.
void knock_back_entity(Battle& battle, std::string_view id, double angle, double distance);

// Ends the unit's melee chain and forgets its damage.
void end_chain(Battle& battle, std::string_view unit_id);
// Ether income, scaled by the unit's build.
void regen_ether_scaled(Battle& battle, std::string_view unit_id, double amount);
// Pays a weapon's price in ether, or with Blood Magic in hit points; all or nothing.
bool pay_weapon_cost(Battle& battle, std::string_view unit_id, double cost);

enum class JuggleHold : std::uint8_t { Free, RequiresSuper };

inline bool is_juggled(const Battle& battle, std::string_view id) { return battle.state.juggles.contains(id); }
// Holds the victim in the air for a full window, even when it already hangs there.
void launch_victim(Battle& battle, std::string_view victim_id, std::string_view juggler_id,
                   JuggleHold hold = JuggleHold::Free);
// Lengthens a running juggle out of its budget, never past the longest hang: null without one. The pointer lasts
// until the juggles gain or lose an entry.
const JuggleEntry* lengthen_juggle(Battle& battle, std::string_view victim_id);
// Lengthens a running juggle and holds its victim for at least what is left of it; nothing without one.
void refresh_juggle_on_hit(Battle& battle, std::string_view victim_id);
// Refreshes a juggled victim and launches any other.
void launch_or_refresh(Battle& battle, std::string_view victim_id, std::string_view juggler_id);
// After a melee hit: refreshes a juggle, or starts one if the swing is a launcher.
void try_melee_launch(Battle& battle, const MeleeAttack& swing, std::string_view victim_id);
std::optional<Point> nearest_juggled_opponent(const Battle& battle, std::string_view unit_id, Point from);

// A plain round. Set `kind`, `max_age_ms` and the rest on the result.
FriendlyProjectile friendly_projectile(std::string_view source_id, Point at, double vx, double vy, double damage,
                                       double radius);
struct RoundLaunch {
  Point at;
  double angle = 0.0;
  double speed = 0.0;
  double damage = 0.0;
  double radius = 0.0;
  std::optional<std::string> kind;
  std::optional<double> max_age_ms;
};
// Appends a round flying along an angle. The reference lasts until the next round is added.
FriendlyProjectile& spawn_round(Battle& battle, std::string_view source_id, RoundLaunch launch);

enum class LineOfSight : std::uint8_t { Ignored, Required };
// The nearest active enemy fighter; the first of equals.
std::optional<Target> find_nearest_fighter(const Battle& battle, Point from, LineOfSight sight);

}  // namespace game::simulation
