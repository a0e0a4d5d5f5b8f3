#include "game/src/systems/skill_tree.hpp"

#include <algorithm>
#include <cmath>

namespace game::systems::skill_tree {
namespace {

constexpr std::string_view kGrantedNodes[] = {"maid_socket_perfect_link", "maid_socket_shadow_bank"};

constexpr double kWiderWindowMs = 25.0;
constexpr double kDeadeyeMagazineFactor = 1.4;
constexpr double kSlipstreamRecoveryFactor = 0.7;
constexpr double kIronShoulderDamageFactor = 1.2;

const AugmentDef* slotted_augment(const SkillBuild& build, SocketId socket) {
  const std::optional<std::string>& id = build.slotted[socket];
  return id ? get_augment(*id) : nullptr;
}

// Bonuses of one kind compound.
void add_stat(CompiledStats& stats, const NodeEffect& effect) {
  switch (effect.kind) {
    case NodeKind::MeleeDamage: stats.melee_damage_mult *= 1.0 + effect.amount; break;
    case NodeKind::MoveSpeed: stats.move_speed_mult *= 1.0 + effect.amount; break;
    case NodeKind::MaxEther: stats.max_ether_bonus += effect.amount; break;
    case NodeKind::EtherRegen: stats.ether_regen_mult *= 1.0 + effect.amount; break;
    case NodeKind::SuperGain: stats.super_gain_mult *= 1.0 + effect.amount; break;
    case NodeKind::Start:
    case NodeKind::Socket:
    case NodeKind::Modifier: break;
  }
}

void scale_damage(SpecialMoveDef& def, double factor) {
  if (def.melee_stats) def.melee_stats->damage = std::round(def.melee_stats->damage * factor);
  if (def.projectile_damage) def.projectile_damage = std::round(*def.projectile_damage * factor);
}

}  // namespace

SkillBuild default_build() {
  SkillBuild build{.purchased_nodes = {std::begin(kGrantedNodes), std::end(kGrantedNodes)}};
  for (const SocketId socket : json::enum_values<SocketId>()) {
    build.slotted[socket] = build.owned_augments.emplace_back(base_augment(socket).id);
  }
  return build;
}

bool is_default_granted_node(std::string_view id) { return std::ranges::count(kGrantedNodes, id) != 0; }

std::expected<std::uint32_t, BuyNodeError> can_buy_node(const SkillBuild& build, std::string_view node_id,
                                                        std::uint32_t points, UnitClass unit_class) {
  const SkillTreeDef& tree = tree_for_class(unit_class);
  const SkillNodeDef* node = tree.find(node_id);
  if (!node) return std::unexpected(BuyNodeError::UnknownNode);

  const auto owned = [&](std::string_view id) { return tree.find(id)->owned_by_default() || build.has_node(id); };
  if (owned(node_id)) return std::unexpected(BuyNodeError::AlreadyOwned);

  const bool connected = std::ranges::any_of(tree.edges, [&](const SkillEdge& edge) {
    return (edge.child == node_id && owned(edge.parent)) || (edge.parent == node_id && owned(edge.child));
  });
  if (!connected) return std::unexpected(BuyNodeError::NotConnected);
  if (points < node->cost) return std::unexpected(BuyNodeError::NotEnoughPoints);
  return node->cost;
}

namespace {

CompiledStats compiled(const SkillBuild& build) {
  CompiledStats stats;

  std::uint64_t modifiers = 0;
  const auto bit = [](Modifier modifier) { return std::uint64_t{1} << static_cast<unsigned>(modifier); };
  for (const std::string& id : build.purchased_nodes) {
    const SkillNodeDef* node = get_node(id);
    if (!node) continue;
    add_stat(stats, node->effect);
    if (node->effect.kind == NodeKind::Modifier) modifiers |= bit(node->effect.modifier);
  }
  if (modifiers & bit(Modifier::Metronome)) stats.perfect_window_bonus_ms += kWiderWindowMs;
  if (modifiers & bit(Modifier::Measure)) stats.perfect_window_bonus_ms += kWiderWindowMs;
  if (modifiers & bit(Modifier::DeadeyeReserve)) stats.magazine_mult = kDeadeyeMagazineFactor;

  for (const SocketId socket : json::enum_values<SocketId>()) {
    const AugmentDef* augment = slotted_augment(build, socket);
    if (augment && augment->passive) augment->passive(stats);
  }
  return stats;
}

}  // namespace

// A tick asks for each unit's stats many times, and compiling looks up every node and augment that the build names,
// so the builds compiled last are kept with their stats. Each is kept under the whole build: a build that differs from
// it in anything is compiled anew. The oldest gives way to a new one.
CompiledStats compile_stats(const SkillBuild* build) {
  if (!build) return {};
  struct Kept {
    SkillBuild build;
    CompiledStats stats;
  };
  constexpr std::size_t kBuildsKept = 64;
  thread_local std::vector<Kept> kept;
  thread_local std::size_t oldest = 0;
  for (const Kept& entry : kept) {
    if (entry.build == *build) return entry.stats;
  }
  const CompiledStats stats = compiled(*build);
  if (kept.size() < kBuildsKept) {
    kept.push_back({*build, stats});
  } else {
    kept[oldest] = {*build, stats};
    oldest = (oldest + 1) % kBuildsKept;
  }
  return stats;
}

bool build_has_modifier(const SkillBuild* build, Modifier modifier) {
  return build && std::ranges::any_of(build->purchased_nodes, [&](const std::string& id) {
           const SkillNodeDef* node = get_node(id);
           return node && node->effect.kind == NodeKind::Modifier && node->effect.modifier == modifier;
         });
}

std::optional<AugmentMods> def_override(const SkillBuild* build, SocketId socket) {
  const AugmentDef* augment = build ? slotted_augment(*build, socket) : nullptr;
  return augment ? augment->mods : std::nullopt;
}

void apply_build_def_mods(SpecialMoveDef& def, const SkillBuild* build, SocketId socket) {
  if (const std::optional<AugmentMods> mods = def_override(build, socket)) {
    if (mods->damage_factor) scale_damage(def, *mods->damage_factor);
    if (mods->recovery_add_ms) def.recovery_ms += *mods->recovery_add_ms;
    if (mods->min_stun_ms) def.stun_duration_ms = std::fmax(def.stun_duration_ms.value_or(0.0), *mods->min_stun_ms);
  }
  if (socket == SocketId::SpecialA && build_has_modifier(build, Modifier::Slipstream)) {
    def.recovery_ms *= kSlipstreamRecoveryFactor;
  }
  if (socket == SocketId::SpecialB && build_has_modifier(build, Modifier::IronShoulder)) {
    scale_damage(def, kIronShoulderDamageFactor);
  }
}

}  // namespace game::systems::skill_tree
