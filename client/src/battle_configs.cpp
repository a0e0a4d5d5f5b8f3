#include "client/src/battle_configs.hpp"

#include <algorithm>
#include <array>

#include "client/src/characters.hpp"
#include "client/src/text.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace client {
namespace {

using game::utils::kPi;

struct ClassNumbers {
  double hp = 0.0;
  double speed = 0.0;
  game::types::MeleeStats melee;  // damage, range, half arc, swing ms, cooldown ms, knockback
};

// In the order of `UnitClass`.
constexpr std::array<ClassNumbers, game::types::kUnitClassCount> kClassNumbers{{
    {120, 250, {25, 40, kPi / 4, 200, 400, 15}},     // operator
    {150, 230, {45, 50, kPi / 3, 250, 600, 25}},     // striker
    {130, 240, {20, 35, kPi / 2, 180, 350, 10}},     // sentinel
    {80, 280, {35, 45, kPi / 5, 150, 300, 20}},      // phantom
    {100, 240, {15, 30, kPi / 3, 220, 500, 8}},      // support
    {135, 255, {30, 90, kPi / 3, 200, 400, 20}},     // fighter
    {90, 285, {20, 45, kPi / 4, 90, 150, 6}},        // assassin
    {180, 200, {35, 85, kPi / 4, 260, 420, 25}},     // dictator
    {110, 210, {60, 95, kPi / 4, 320, 520, 30}},     // witch
    {140, 250, {14, 70, 2 * kPi / 7, 100, 150, 6}},  // vampire
    {150, 235, {20, 105, kPi / 7, 160, 300, 10}},    // heiress
    {160, 195, {34, 250, kPi / 3, 450, 620, 28}},    // star
    {90, 285, {20, 45, kPi / 4, 90, 150, 6}},        // agent
}};

// The server reads the seed as a signed number, so the same 32 bits are sent as one.
std::int32_t seed_from(std::string_view id) {
  std::uint32_t seed = 0;
  for (const char32_t point : code_points(id)) seed = seed * 31 + point;
  return static_cast<std::int32_t>(seed);
}

}  // namespace

game::types::BattleUnitConfig make_unit_for_char(std::string id, std::string name, std::size_t character) {
  const characters::UnitClass unit_class = characters::roster_entry(character).unit_class;
  const ClassNumbers& numbers = kClassNumbers[static_cast<std::size_t>(unit_class)];
  return {.id = std::move(id),
          .name = std::move(name),
          .unit_class = unit_class,
          .hp = numbers.hp,
          .speed = numbers.speed,
          .melee_stats = numbers.melee,
          .patterns = {"none"},
          .fire_rate = 1000.0,
          .loadout = characters::loadout(character)};
}

game::types::BattleConfig make_classic_config(const std::string& local_id, const std::string& opponent_id,
                                              std::size_t local_character, std::size_t opponent_character) {
  const auto unit_of = [&](const std::string& id) {
    return id == local_id ? make_unit_for_char(id, "You", local_character)
                          : make_unit_for_char(id, "Opponent", opponent_character);
  };
  const auto [lower, higher] = std::minmax(local_id, opponent_id);
  return {.map_template_id = "open_arena",
          .player_party = {unit_of(lower), unit_of(higher)},
          .rng_seed = seed_from(lower),
          .companion_behavior = game::types::CompanionBehavior::Aggressive};
}

}  // namespace client
