#include "game/src/types/tavrin.hpp"

#include <array>
#include <utility>

namespace game::types {
namespace {

struct BaseVitals {
  double max_hp = 0.0;
  double max_ether = 0.0;
};

constexpr std::array<BaseVitals, kUnitClassCount> kBaseVitals{{
    {120.0, 180.0},  // operator
    {150.0, 180.0},  // striker
    {130.0, 180.0},  // sentinel
    {80.0, 180.0},   // phantom
    {100.0, 170.0},  // support
    {135.0, 100.0},  // fighter
    {90.0, 90.0},    // assassin
    {180.0, 120.0},  // dictator
    {110.0, 130.0},  // witch
    {140.0, 90.0},   // vampire
    {150.0, 100.0},  // heiress
    {160.0, 110.0},  // star
    {90.0, 90.0},    // agent
}};

}  // namespace

double base_max_hp(UnitClass unit_class) { return kBaseVitals[std::to_underlying(unit_class)].max_hp; }
double base_max_ether(UnitClass unit_class) { return kBaseVitals[std::to_underlying(unit_class)].max_ether; }

Tavrin create_tavrin(std::string id, std::string name, UnitClass unit_class) {
  return {.id = std::move(id),
          .name = std::move(name),
          .unit_class = unit_class,
          .hp = base_max_hp(unit_class),
          .max_hp = base_max_hp(unit_class),
          .ether = base_max_ether(unit_class),
          .max_ether = base_max_ether(unit_class)};
}

}  // namespace game::types
