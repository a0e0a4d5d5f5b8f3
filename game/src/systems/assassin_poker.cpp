#include "game/src/systems/assassin_poker.hpp"

#include <algorithm>
#include <cmath>

namespace game::systems {
namespace {

constexpr std::string_view kBuffLabels[] = {
    "", "ACE UP THE SLEEVE", "SUITED PAIR", "RUNNING STRAIGHT", "ONE-CARD DRAW", "DEAD MAN'S STEP"};
constexpr std::string_view kModeLabels[] = {"SEMI-AUTO",        "DOUBLE SHOT", "RAPID / ROOTED",
                                            "HITSCAN / LAUNCH", "HITSCAN x5",  "ROYAL / FULL AUTO"};

constexpr Hand kTierHands[] = {
    {{{14, 0}, {11, 1}, {8, 2}, {6, 3}, {3, 0}}},     // ace high
    {{{12, 0}, {12, 1}, {13, 2}, {6, 3}, {5, 0}}},    // a pair of queens
    {{{9, 0}, {8, 1}, {7, 2}, {6, 3}, {5, 0}}},       // a straight
    {{{14, 1}, {10, 1}, {7, 1}, {4, 1}, {2, 1}}},     // a flush
    {{{14, 0}, {14, 1}, {14, 2}, {13, 3}, {13, 0}}},  // a full house
};

// clang-format off
constexpr ShotProfile kProfiles[] = {
    //                       damage speed crit interval price rounds magazine burst rooted auto
    {FiringMode::HighCardAce, 18,   1300, 1.5,  950,    1500, 1,     5,        0,   false, false},
    {FiringMode::Pair,        22,   1700, 1.6, 1000,    2500, 2,     6,       70,   false, false},
    {FiringMode::Straight,    26,   1900, 1.7, 1300,    4000, 5,     5,       90,   true,  false},
    {FiringMode::Flush,       34,   4200, 2.0, 1300,    5000, 1,     1,        0,   false, false},
    {FiringMode::FullHouse,   40,   4600, 2.2,  900,    6000, 1,     5,        0,   false, false},
    {FiringMode::RoyalFlush,  46,   5000, 2.4,  110,       0, 1,     7,        0,   false, true},
};
// clang-format on

constexpr double kBigIronSpeedFactor = 1.15;
constexpr double kStrippedDamageFactor = 1.15;
constexpr double kStrippedSpeedFactor = 1.2;
constexpr double kBigIronDamageFactor = 1.35;

}  // namespace

std::string_view label_of(ShotBuff buff) { return kBuffLabels[static_cast<std::size_t>(buff)]; }

std::string_view label_of(FiringMode mode) { return kModeLabels[static_cast<std::size_t>(mode)]; }

double AssassinPoker::stripped_damage(double damage) const {
  return strip_stage > 1 ? std::round(damage * kStrippedDamageFactor) : damage;
}

double AssassinPoker::stripped_time(double ms) const { return strip_stage > 2 ? ms / kStrippedSpeedFactor : ms; }

FiringMode AssassinPoker::firing_mode() const {
  return is_royal() ? FiringMode::RoyalFlush : static_cast<FiringMode>(std::min(tier, kTopTier));
}

Hand AssassinPoker::hand() const { return kTierHands[std::min<int>(tier + 1, kTopTier)]; }

ShotProfile AssassinPoker::profile() const {
  ShotProfile shot = kProfiles[static_cast<std::size_t>(firing_mode())];
  if (big_iron) {
    shot.round_speed *= kBigIronSpeedFactor;
    shot.damage *= kBigIronDamageFactor;
  }
  return shot;
}

bool is_barrett_kind(std::optional<std::string_view> kind) { return kind && kind->starts_with(kBarrettKind); }

bool barrett_is_heavy(std::optional<std::string_view> kind) {
  return is_barrett_kind(kind) && !kind->contains("_light");
}

bool barrett_is_staked(std::optional<std::string_view> kind) { return kind && kind->ends_with(kStakedSuffix); }

}  // namespace game::systems
