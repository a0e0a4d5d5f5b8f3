// The three skill trees and the augments: the catalogue, the purchase rule and what a build does in battle.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/src/types/class_special.hpp"
#include "game/src/types/skill_tree.hpp"
#include "game/src/types/tavrin.hpp"

namespace game::systems {

// Behaviour switches, one for each large node, named after it.
enum class Modifier : std::uint8_t {
  IronShoulder,
  LaunchDynamics,
  GrandCancel,
  Slipstream,
  Openers,
  ZeroFrame,
  Aftershock,
  SeismicReach,
  Faultline,
  ChainTrigger,
  DeadeyeReserve,
  CoveringFire,
  LongerEcho,
  VengefulEcho,
  StandingOvation,
  Metronome,
  Cashback,
  FlawlessRhythm,
  DeepVault,
  CompoundInterest,
  Dividends,

  Appraisal,
  SecondIntention,
  Measure,
  LongBolt,
  LongMeasure,
  EmberTithe,
  Abdication,

  TableStakes,
  SecondDeal,
  MarkedCards,
  HouseRules,
  NoLimit,
  Consolation,
};

enum class NodeKind : std::uint8_t { MeleeDamage, MoveSpeed, MaxEther, EtherRegen, SuperGain, Start, Socket, Modifier };

// Only the member that belongs to `kind` means anything.
struct NodeEffect {
  NodeKind kind = NodeKind::Start;
  double amount = 0.0;  // a fraction, but ether points for MaxEther
  SocketId socket = SocketId::SpecialA;
  Modifier modifier = Modifier::IronShoulder;

  constexpr bool is_stat() const { return kind < NodeKind::Start; }
};

struct SkillNodeDef {
  std::string_view id{};
  std::string_view name{};
  NodeEffect effect{};
  std::uint32_t cost = 0;  // skill points
  std::string_view description{};
  bool wired = true;  // false: it can be bought, but no rule reads it

  // The start and the five base sockets belong to every build.
  constexpr bool owned_by_default() const {
    return effect.kind == NodeKind::Start || (effect.kind == NodeKind::Socket && effect.socket <= SocketId::Super);
  }
};

struct SkillEdge {
  std::string_view parent{};
  std::string_view child{};
};

struct SkillTreeDef {
  std::string_view root{};
  std::span<const SkillNodeDef> nodes{};
  std::span<const SkillEdge> edges{};

  // Null for a node of another tree.
  const SkillNodeDef* find(std::string_view id) const;
};

// Edits to the move, or the super, of the augment's socket.
struct AugmentMods {
  std::optional<double> damage_factor{};
  std::optional<double> recovery_add_ms{};
  std::optional<double> min_stun_ms{};
  std::optional<double> super_duration_factor{};
  std::optional<double> super_cost_factor{};
  bool no_freeze = false;
  bool homing = false;
};

// What a build amounts to in numbers; the initialisers are those of a unit without a build.
struct CompiledStats {
  double move_speed_mult = 1.0;
  double max_ether_bonus = 0.0;
  double melee_damage_mult = 1.0;
  double ether_regen_mult = 1.0;
  double super_gain_mult = 1.0;
  double parry_meter_mult = 1.0;
  double magazine_mult = 1.0;
  double perfect_window_bonus_ms = 0.0;
  double aoe_hit_ether = 0.0;
  double a_ready_speed_bonus = 0.0;     // while special A is off cooldown
  double b_special_damage_bonus = 0.0;  // for `b_special_bonus_ms` after a special B lands
  double b_special_bonus_ms = 0.0;
  std::uint32_t starting_shadow_halves = 0;
};

using AugmentPassive = void (*)(CompiledStats&);

struct AugmentDef {
  std::string_view id{};
  std::string_view name{};
  SocketId socket = SocketId::SpecialA;
  std::string_view description{};
  std::optional<AugmentMods> mods{};
  AugmentPassive passive = nullptr;
  std::string_view passive_text{};  // empty without a passive
};

enum class BuyNodeError : std::uint8_t { UnknownNode, AlreadyOwned, NotConnected, NotEnoughPoints };

// Lookups give null for an unknown id, and a null build stands for a unit without one.
namespace skill_tree {

// The assassin and the heiress have their own trees; everyone else shares the maid's.
const SkillTreeDef& tree_for_class(UnitClass unit_class);
const SkillNodeDef* get_node(std::string_view id);
const AugmentDef* get_augment(std::string_view id);
const AugmentDef& base_augment(SocketId socket);
std::vector<const AugmentDef*> augments_for_class(UnitClass unit_class);

// Both mechanic sockets bought, and the base augment in every socket.
SkillBuild default_build();
bool is_default_granted_node(std::string_view id);

// The node's cost when it may be bought. The caller takes the points and records the purchase.
std::expected<std::uint32_t, BuyNodeError> can_buy_node(const SkillBuild& build, std::string_view node_id,
                                                        std::uint32_t points, UnitClass unit_class);

// Reads the purchased nodes and the slotted augments. The default stats for no build.
CompiledStats compile_stats(const SkillBuild* build);
bool build_has_modifier(const SkillBuild* build, Modifier modifier);
// The edits of the augment in that socket, if it makes any.
std::optional<AugmentMods> def_override(const SkillBuild* build, SocketId socket);
void apply_build_def_mods(SpecialMoveDef& def, const SkillBuild* build, SocketId socket);

constexpr SocketId socket_of(SpecialSlot slot) { return static_cast<SocketId>(slot); }

// A unit without a build may use everything; with one, only what has an augment in its socket.
inline bool socket_usable(const SkillBuild* build, SocketId socket) { return !build || build->slotted[socket]; }

}  // namespace skill_tree
}  // namespace game::systems
