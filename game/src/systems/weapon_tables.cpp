#include "game/src/systems/weapon_tables.hpp"

#include <array>
#include <utility>

#include "game/src/utils/arithmetic.hpp"

// Every table is in the order of its enumeration. A swing's numbers read:
//   damage, range, half arc, duration, cooldown, knockback, lunge, lunge angle, recovery, hit recovery, block advantage

namespace game::systems {
namespace {

constexpr std::size_t kMeleeWeaponCount = json::kEnumNames<MeleeWeaponType>.size();
constexpr std::size_t kRangedWeaponCount = json::kEnumNames<RangedWeaponType>.size();

constexpr std::array<MeleeStats, kUnitClassCount> kUnarmed{{
    {25, 40, kPi / 4, 200, 400, 15},     // operator
    {45, 50, kPi / 3, 250, 600, 25},     // striker
    {20, 35, kPi / 2, 180, 350, 10},     // sentinel
    {35, 45, kPi / 5, 150, 300, 20},     // phantom
    {15, 30, kPi / 3, 220, 500, 8},      // support
    {30, 90, kPi / 3, 200, 400, 20},     // fighter
    {20, 45, kPi / 4, 90, 150, 6},       // assassin
    {35, 85, kPi / 4, 260, 420, 25},     // dictator
    {60, 95, kPi / 4, 320, 520, 30},     // witch
    {14, 70, 2 * kPi / 7, 100, 150, 6},  // vampire
    {20, 105, kPi / 7, 160, 300, 10},    // heiress
    {34, 250, kPi / 3, 450, 620, 28},    // star
    {20, 45, kPi / 4, 90, 150, 6},       // agent
}};

constexpr std::array<std::uint32_t, kRangedWeaponCount> kReserveMags{3, 3, 3, 3, 2, 3, 2, 2, 3, 10, 3, 3};

constexpr ComboEnderDef kPommelStrike{"Pommel Strike", 10,
                                      MeleeStats{32, 55, kPi / 3, 130, 200, 16, {}, {}, 650, 180, -350}};

constexpr std::array<ComboEnderDef, kRangedWeaponCount> kEnders{{
    {"Pistol Bash", 8, MeleeStats{30, 50, kPi / 3, 120, 200, 15, {}, {}, {}, {}, -300}},
    {"Flame Buckshot", 15, EnderFan{.count = 7, .damage = 6, .speed = 350, .spread = 0.35, .recovery_ms = 800}},
    {"Bayonet Charge", 15, MeleeStats{40, 120, kPi / 8, 80, 200, 20, 80, {}, 800, 190, -800}},
    {"Point-Blank Blast", 20, EnderBlast{.damage = 45, .radius = 70, .self_hp_cost = 15, .recovery_ms = 1000}},
    {"Rifle Butt", 10, MeleeStats{34, 55, kPi / 3, 130, 200, 18, {}, {}, 650, 180, -350}},
    {"Fan the Hammer", 12, EnderFan{.count = 3, .damage = 13, .speed = 560, .spread = 0.12, .recovery_ms = 700}},
    {"Burst Fire", 10, EnderFan{.count = 6, .damage = 5, .speed = 520, .spread = 0.28, .recovery_ms = 500}},
    {"Mag Dump", 10, EnderFan{.count = 8, .damage = 3, .speed = 540, .spread = 0.3, .recovery_ms = 500}},
    {"Crimson Burst", 14, EnderFan{.count = 3, .damage = 12, .speed = 300, .spread = 0.25, .recovery_ms = 600}},
    kPommelStrike,
    kPommelStrike,
    {"Pommel Drive", 0, MeleeStats{34, 55, kPi / 3, 180, 300, 30, {}, {}, {}, {}, -400}},
}};

}  // namespace

const MeleeWeaponDef& melee_weapon(MeleeWeaponType type) {
  using enum MeleeWeaponType;
  // type, name, basic swing, stun, combo hits, then the moves A, B and C
  // clang-format off
  static const std::array<MeleeWeaponDef, kMeleeWeaponCount> kWeapons{{
      {Sword, "Sword", {25, 80, kPi / 4, 180, 350, 15, {}, {}, 150}, {}, {}, ChainMoves{
          {{20, 80, kPi / 4, 120, 200, 10, {}, {}, {}, {}, 50}, "Quick Slash"},
          {{28, 100, kPi / 8, 160, 200, 12, {}, {}, 250, {}, -50}, "Thrust"},
          {{35, 90, kPi / 2, 250, 350, 18, {}, {}, 400, {}, -150}, "Sweep"},
      }},
      {Hammer, "Hammer", {50, 90, 2 * kPi / 5, 350, 800, 30, 30, {}, 300}, 300, {}, ChainMoves{
          {{20, 60, kPi / 3, 150, 200, 15, {}, {}, {}, {}, 80}, "Shoulder Check"},
          {{45, 85, kPi / 4, 280, 300, 25, {}, {}, 350, {}, -80}, "Overhead"},
          {{65, 100, 2 * kPi / 3, 400, 500, 35, 20, {}, 500, {}, -250}, "Ground Slam"},
      }},
      {Spear, "Spear", {30, 130, kPi / 8, 200, 400, 10, {}, {}, 200}, {}, {}, ChainMoves{
          {{18, 130, kPi / 10, 120, 200, 8, {}, {}, {}, {}, 60}, "Jab"},
          {{25, 80, kPi / 3, 180, 200, 12, {}, {}, 280, {}, -60}, "Sweep"},
          {{40, 150, kPi / 8, 280, 400, 15, 50, {}, 450, {}, -200}, "Thrust Lunge"},
      }},
      {Daggers, "Daggers", {12, 60, kPi / 3, 100, 150, 5, {}, {}, 80}, {}, 3, ChainMoves{
          {{10, 60, kPi / 3, 80, 120, 4, {}, {}, {}, {}, 30}, "Slash"},
          {{18, 65, 2 * kPi / 5, 120, 150, 6, {}, {}, 200, {}, -30}, "Cross Slash"},
          {{8, 60, kPi / 3, 200, 200, 5, {}, {}, 350, {}, -100}, "Flurry"},
      }},
      {Knife, "Knife", {10, 50, kPi / 3, 80, 120, 4, {}, {}, 60}, {}, {}, ChainMoves{
          {{8, 48, kPi / 3, 70, 110, 3, {}, {}, {}, {}, 25}, "Flick"},
          {{14, 52, 2 * kPi / 5, 100, 130, 5, {}, {}, 160, {}, -25}, "Cross Cut"},
          {{22, 55, kPi / 4, 160, 180, 8, 30, {}, 300, {}, -90}, "Artery Line"},
      }},
      {Fists, "Fists", {30, 90, kPi / 3, 200, 400, 20, {}, {}, 180}, {}, {}, ChainMoves{
          {{22, 90, kPi / 4, 140, 220, 12, {}, {}, {}, {}, 60}, "Jab"},
          {{32, 115, kPi / 3, 260, 250, 18, {}, {}, 300, {}, -70}, "Oroshi"},
          {{45, 95, kPi / 5, 260, 420, 30, {}, {}, 450, {}, -180}, "Axe Kick"},
      }},
      {IronFists, "Hayate Fists", {34, 85, kPi / 4, 210, 450, 18, 50, {}, 200}, {}, {}, ChainMoves{
          {{24, 80, kPi / 5, 150, 240, 10, 40, {}, {}, {}, 50}, "Hayate Jab"},
          {{34, 85, kPi / 4, 210, 280, 18, 60, {}, 320, {}, -60}, "Hayate Chop"},
          {{55, 90, kPi / 8, 360, 500, 30, 20, {}, 500, {}, -200}, "Hayate Drive"},
      }},
      {Katana, "Katana", {35, 90, kPi / 4, 220, 420, 25, {}, {}, 180}, {}, {}, ChainMoves{
          {{28, 90, kPi / 4, 150, 240, 18, {}, {}, {}, {}, 50}, "Iai Slash"},
          {{38, 110, kPi / 8, 200, 260, 22, {}, {}, 300, {}, -50}, "Draw Thrust"},
          {{50, 100, kPi / 2, 300, 420, 32, {}, {}, 450, {}, -150}, "Crescent Sweep"},
      }},
      {SheatheKatana, "Sheathe Katana", {30, 100, kPi / 6, 200, 400, 20, 70, {}, 180}, {}, {}, ChainMoves{
          {{30, 110, kPi / 6, 170, 260, 20, 70, {}, {}, {}, 40}, "Draw-Slash"},
          {{40, 95, kPi / 3, 220, 300, 24, {}, {}, 280, {}, -60}, "Double Slash"},
          {{0, 30, kPi / 6, 60, 80, 16.667, {}, {}, 20, {}, 0}, "Feint"},
      }},
      {Chainsaw, "Chainsaw", {40, 95, kPi / 4, 220, 320, 22, {}, {}, 200}, {}, {}, ChainMoves{
          {{40, 95, kPi / 4, 220, 320, 22, {}, {}, {}, {}, 40}, "Rev Slash"},
          {{60, 100, kPi / 4, 300, 380, 28, {}, {}, 360, {}, -70}, "Grinding Cut"},
          {{90, 110, 2 * kPi / 5, 420, 560, 40, {}, {}, 520, {}, -200}, "Chainsaw Ripper"},
      }},
      {Claws, "Claws", {14, 70, 2 * kPi / 7, 100, 150, 6, {}, {}, 80}, {}, {}, ChainMoves{
          {{11, 70, 2 * kPi / 7, 100, 150, 6, {}, {}, {}, {}, 40}, "Talon Swipe"},
          {{16, 75, kPi / 3, 140, 180, 10, {}, {}, 200, {}, 20}, "Cross Rake"},
          {{26, 85, kPi / 3, 220, 320, 26, {}, {}, 380, {}, -120}, "Moonrise Talon"},
      }},
      {Bat, "Metal Bat", {26, 78, kPi / 3, 200, 300, 26, {}, {}, 160}, {}, {}, ChainMoves{
          {{19, 72, 2 * kPi / 7, 160, 230, 20, {}, {}, {}, {}, 60}, "Check Swing"},
          {{29, 78, 2 * kPi / 5, 240, 300, 30, {}, {}, 280, {}, 10}, "Line Drive"},
          {{40, 85, kPi / 2, 340, 480, 44, {}, {}, 430, {}, -60}, "Over the Fence"},
      }},
      {Saber, "Saber", {20, 105, kPi / 7, 160, 300, 10, {}, {}, 140}, {}, {}, ChainMoves{
          {{16, 105, kPi / 7, 130, 190, 8, {}, {}, {}, {}, 40}, "Point Thrust"},
          {{24, 105, kPi / 7, 170, 220, 12, 45, {}, 240, {}, -50}, "Advancing Thrust"},
          {{34, 110, kPi / 7, 240, 380, 22, 60, {}, 400, {}, -140}, "Fleche"},
      }},
      {Whip, "Whip", {25, 125, kPi / 12, 210, 310, 9, {}, {}, 340, 140}, {}, {}, ChainMoves{
          {{18, 105, kPi / 10, 150, 240, 6, {}, {}, 180, 60, 20}, "Flick"},
          {{25, 125, kPi / 12, 210, 310, 9, {}, {}, 340, 140, -70}, "Lash"},
          {{32, 145, kPi / 14, 300, 460, 13, {}, {}, 560, 220, -180}, "Full Crack"},
      }},
      {Greatsword, "Greatsword", {34, 250, kPi / 3, 450, 620, 28, {}, {}, 420}, {}, {}, ChainMoves{
          {{26, 230, 2 * kPi / 7, 380, 480, 22, {}, {}, 320, {}, -110}, "Rising Vein"},
          {{38, 255, 2 * kPi / 5, 520, 640, 30, {}, {}, 470, {}, -200}, "Cross Meridian"},
          {{52, 275, 2 * kPi / 3, 700, 880, 42, {}, {}, 660, {}, -330}, "Orbital Severance"},
      }},
  }};
  // clang-format on
  return kWeapons[std::to_underlying(type)];
}

const ChainMoves& chain_moveset(MeleeWeaponType type) { return *melee_weapon(type).chain_moves; }

const ChainMoveStats& get_chain_move_stats(MeleeWeaponType type, ChainLevel level) {
  const ChainMoves& moves = chain_moveset(type);
  return level == ChainLevel::A ? moves.a : level == ChainLevel::B ? moves.b : moves.c;
}

const RangedWeaponDef& ranged_weapon(RangedWeaponType type) {
  using enum RangedWeaponType;
  // type, name, pattern, ms between pulls, damage, ether, charge time, blast radius, range, magazine, reload
  static const std::array<RangedWeaponDef, kRangedWeaponCount> kWeapons{{
      {Pistol, "Pistol", "wp_pistol", 300, 12, 5, {}, {}, {}, 8, 1100},
      {Shotgun, "Shotgun", "wp_shotgun", 800, 6, 10, {}, {}, 300, 5, 1900},
      {Rifle, "Rifle", "wp_rifle", 1200, 30, 12, 1200, {}, {}, 6, 1700},
      {Launcher, "Launcher", "wp_launcher", 2000, 35, 15, {}, 40, {}, 3, 2600},
      {Ak, "AK", "wp_ak", 90, 5, 3, {}, {}, {}, 30, 1800},
      {Revolver, "Revolver", "wp_revolver", 300, 16, 8, {}, {}, {}, 6, 2100},
      {Smg, "SMG", "wp_smg", 50, 3, 2, {}, {}, 230, 30, 2200},
      {Uzi, "Uzi", "wp_uzi", 42, 2, 2, {}, {}, 190, 32, 1400},
      {BloodDonut, "Blood Donut", "wp_blood_donut", 900, 18, 22, {}, {}, {}, 4, 2000},
      {Sniper, "Bolt Sniper", "wp_sniper", 1400, 34, 20, {}, {}, {}, 1, 30000},
      {Barrett, "Barrett .50", "wp_barrett", 1300, 25, 12, {}, {}, {}, 5, 2400},
      {Railgun, "Railgun", "wp_railgun", 900, 70, 0, {}, {}, {}, 0, 0},
  }};
  return kWeapons[std::to_underlying(type)];
}

const MeleeStats& unarmed_stats(UnitClass unit_class) { return kUnarmed[std::to_underlying(unit_class)]; }

std::uint32_t default_reserve_mags(RangedWeaponType type) { return kReserveMags[std::to_underlying(type)]; }

const ComboEnderDef& get_combo_ender(RangedWeaponType type) { return kEnders[std::to_underlying(type)]; }

}  // namespace game::systems
