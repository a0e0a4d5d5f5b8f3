// The setup from which a battle starts.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/dungeon.hpp"
#include "game/src/types/fighter.hpp"
#include "game/src/types/melee.hpp"
#include "game/src/types/pvp_campaign.hpp"
#include "game/src/types/skill_tree.hpp"
#include "game/src/types/tavrin.hpp"
#include "game/src/types/upgrade.hpp"
#include "game/src/types/weapon.hpp"

namespace game::types {

// How the training dummy answers an attack.
enum class DummyMode : std::uint8_t { None, Block, Parry, AutoPunish, BlockAfter, Tech };
constexpr auto enum_names(DummyMode) {
  return json::names("none", "block", "parry", "autopunish", "blockafter", "tech");
}

enum class Handedness : std::uint8_t { Right, Left };
constexpr auto enum_names(Handedness) { return json::names("right", "left"); }

enum class CompanionBehavior : std::uint8_t { Aggressive, Defensive, Support };
constexpr auto enum_names(CompanionBehavior) { return json::names("aggressive", "defensive", "support"); }

// One unit that a player controls.
struct BattleUnitConfig {
  std::string id{};
  std::string name{};
  UnitClass unit_class{};
  double hp = 0.0;
  double speed = 0.0;
  MeleeStats melee_stats{};
  std::vector<std::string> patterns{};
  double fire_rate = 0.0;
  std::optional<WeaponLoadout> loadout{};
  std::optional<std::vector<UpgradeId>> upgrades{};
  std::optional<double> max_hp{};
  std::optional<double> max_ether{};
  std::optional<Handedness> handedness{};
  std::optional<SkillBuild> skill_build{};

  bool operator==(const BattleUnitConfig&) const = default;
  static void describe(auto& table) {
    table.record("BattleUnitConfig");
    table.required("id", &BattleUnitConfig::id);
    table.required("name", &BattleUnitConfig::name);
    table.required("unitClass", &BattleUnitConfig::unit_class);
    table.required("hp", &BattleUnitConfig::hp);
    table.required("speed", &BattleUnitConfig::speed);
    table.required("meleeStats", &BattleUnitConfig::melee_stats);
    table.required("patterns", &BattleUnitConfig::patterns);
    table.required("fireRate", &BattleUnitConfig::fire_rate);
    table.optional("loadout", &BattleUnitConfig::loadout, json::Omit::WhenNone);
    table.optional("upgrades", &BattleUnitConfig::upgrades, json::Omit::WhenNone);
    table.optional("maxHp", &BattleUnitConfig::max_hp, json::Omit::WhenNone);
    table.optional("maxEther", &BattleUnitConfig::max_ether, json::Omit::WhenNone);
    table.optional("handedness", &BattleUnitConfig::handedness, json::Omit::WhenNone);
    table.optional("skillBuild", &BattleUnitConfig::skill_build, json::Omit::WhenNone);
  }
};

struct BattleConfig {
  std::string map_template_id{};
  std::vector<BattleUnitConfig> player_party{};
  std::vector<FighterDef> enemy_party{};
  std::int32_t rng_seed = 0;
  std::optional<CompanionBehavior> companion_behavior{};
  std::optional<DummyMode> dummy_mode{};
  std::optional<bool> energy_recharge{};
  std::optional<std::vector<std::vector<FighterDef>>> enemy_waves{};
  std::optional<double> wave_delay_ms{};
  std::optional<DungeonDef> dungeon_def{};
  std::optional<PvpCampaignConfig> pvp_campaign_config{};

  bool operator==(const BattleConfig&) const = default;
  static void describe(auto& table) {
    table.record("BattleConfig");
    table.required("mapTemplateId", &BattleConfig::map_template_id);
    table.required("playerParty", &BattleConfig::player_party);
    table.required("enemyParty", &BattleConfig::enemy_party);
    table.required("rngSeed", &BattleConfig::rng_seed);
    table.optional("companionBehavior", &BattleConfig::companion_behavior, json::Omit::WhenNone);
    table.optional("dummyMode", &BattleConfig::dummy_mode, json::Omit::WhenNone);
    table.optional("energyRecharge", &BattleConfig::energy_recharge, json::Omit::WhenNone);
    table.optional("enemyWaves", &BattleConfig::enemy_waves, json::Omit::WhenNone);
    table.optional("waveDelayMs", &BattleConfig::wave_delay_ms, json::Omit::WhenNone);
    table.optional("dungeonDef", &BattleConfig::dungeon_def, json::Omit::WhenNone);
    table.optional("pvpCampaignConfig", &BattleConfig::pvp_campaign_config, json::Omit::WhenNone);
  }
};

}  // namespace game::types
