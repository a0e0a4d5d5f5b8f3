#include "game/src/systems/melee.hpp"

#include <gtest/gtest.h>

#include <ranges>

#include "game/src/types/geometry.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

// Ten ticks long, from the origin toward +x, one radian to either side.
SwingStart slash() {
  return {.source_id = "swinger", .stats = {.damage = 10, .range = 100, .arc_width = 1.0, .swing_duration = 160}};
}

MeleeTarget speck(double angle, double away) {
  const Point at = point_along({}, angle, away);
  return {"target", at.x, at.y, 0.0};
}

// Bodies far beyond any swing's reach, two dozen of them on either side, with room for others among them.
std::vector<MeleeTarget> bystanders() {
  std::vector<MeleeTarget> crowd;
  for (int n = 0; n < 12; ++n) {
    crowd.push_back({"bystander", 400.0 + 40.0 * n, -300.0 + 50.0 * n, 0.0});
    crowd.push_back({"bystander", -400.0 - 40.0 * n, 200.0 - 30.0 * n, 0.0});
  }
  return crowd;
}

// Alone, or in the middle of the bystanders.
std::vector<MeleeTarget> among(bool crowded, const std::vector<MeleeTarget>& targets) {
  if (!crowded) return targets;
  std::vector<MeleeTarget> crowd = bystanders();
  crowd.insert(crowd.begin() + 9, targets.begin(), targets.end());
  return crowd;
}

// The ticks, counted from 1, in which anyone is hit.
std::vector<int> hit_ticks(MeleeSystem& melee, std::span<const MeleeTarget> targets) {
  std::vector<int> ticks;
  for (int tick = 1; tick <= 20; ++tick) {
    if (!melee.update(targets, kTickMs).hits.empty()) ticks.push_back(tick);
  }
  return ticks;
}

TEST(MeleeSwing, HitsOnceWhenItsShapeArrives) {
  const auto plain = [](MeleeAttack&) {};
  const struct {
    const char* name;
    void (*shape)(MeleeAttack&);
    MeleeTarget target;
    std::vector<int> ticks;
  } cases[] = {
      // The leading edge stands at -1 + 0.2 a tick, and the reach grows by 15 a tick.
      {"early in the arc", plain, speck(-0.7, 10), {2}},
      {"late in the arc", plain, speck(0.7, 10), {9}},
      {"swept from the other side", [](MeleeAttack& swing) { swing.swing_direction = -1; }, speck(0.7, 10), {2}},
      {"far out", plain, speck(-0.9, 95), {7}},
      {"at the very end of its reach", plain, speck(0.0, 100), {7}},
      {"a body as far out as its radius allows", plain, {"target", 110, 0, 10}, {7}},
      {"out of reach", plain, speck(0.0, 101), {}},
      {"behind", plain, speck(kPi, 10), {}},
      {"a body around the origin", plain, {"target", -5, 0, 15}, {1}},
      {"the swinger", plain, {"swinger", 0, 0, 15}, {}},
      {"a greatsword's extra reach",
       [](MeleeAttack& swing) { swing.weapon_type = "greatsword"; },
       speck(-0.9, 119),
       {7}},
      {"instant", [](MeleeAttack& swing) { swing.instant = true; }, speck(0.9, 99), {1}},
      {"held back", [](MeleeAttack& swing) { swing.hit_after_progress = 0.55; }, speck(-0.9, 10), {6}},
      {"frozen", [](MeleeAttack& swing) { swing.frozen = true; }, speck(-0.9, 10), {}},
      // The tip stands at 33.1, 59.5, 79.3, 92.6 and 99.2.
      {"a thrust's tip", [](MeleeAttack& swing) { swing.tip_radius = 5; }, speck(0.0, 103), {5}},
      {"beside a thrust", [](MeleeAttack& swing) { swing.tip_radius = 5; }, speck(0.3, 60), {}},
  };
  // Among many bodies a swing looks only at those near it, which must give the same hits.
  for (const bool crowded : {false, true}) {
    for (const auto& [name, shape, target, ticks] : cases) {
      MeleeSystem melee;
      shape(melee.start_swing(slash()));
      EXPECT_EQ(hit_ticks(melee, among(crowded, {target})), ticks) << name << (crowded ? " in a crowd" : "");
    }
  }
}

TEST(MeleeSwing, InACrowdTheListOrderStillDecides) {
  SwingStart start = slash();
  MeleeSystem melee;
  melee.start_swing(start).instant = true;
  // All in reach, listed out of their order along x; of two with one id the first listed is hit.
  std::vector<MeleeTarget> crowd = among(true, {{"far", 60, 0, 0}, {"near", 20, 0, 0}});
  crowd.push_back({"twin", 50, 5, 0});
  crowd.push_back({"twin", 30, -5, 0});
  crowd.push_back({"coming", 300, 0, 0});
  const auto first = melee.update(crowd, kTickMs).hits;
  ASSERT_EQ(first.size(), 3U);
  EXPECT_EQ(first[0].target_id, "far");
  EXPECT_EQ(first[1].target_id, "near");
  EXPECT_EQ(first[2].target_id, "twin");
  EXPECT_DOUBLE_EQ(first[2].hit_angle, std::atan2(5.0, 50.0));

  // A body that has come into reach since the last tick is found where it is now.
  crowd.back().x = 90;
  const auto second = melee.update(crowd, kTickMs).hits;
  ASSERT_EQ(second.size(), 1U);
  EXPECT_EQ(second[0].target_id, "coming");
}

// Thirty bodies on the swingers' spot, where every swing touches each of them, and a few far off.
TEST(MeleeSwing, OnACrowdedSpotEachSwingHitsEachIdOnceInListOrder) {
  std::vector<MeleeTarget> crowd;
  std::vector<std::string> names;
  for (int n = 0; n < 30; ++n) names.push_back("b" + std::to_string(n));
  for (const std::string& name : names) crowd.push_back({name, 0, 0, 15});
  crowd.insert(crowd.begin() + 12, {"swinger", 0, 0, 18});
  crowd.push_back({"b3", 0, 0, 15});  // a second body with an id already listed
  crowd.push_back({"late", 500, 0, 15});
  crowd.push_back({"b4", 600, 0, 15});

  MeleeSystem melee;
  melee.start_swing(slash()).instant = true;
  SwingStart second = slash();
  second.source_id = "b5";
  melee.start_swing(second).instant = true;
  // Given beforehand: one of them, and one that is not on the field.
  melee.exclude_targets("swinger", std::vector<std::string>{"b7", "gone"});

  // The newest swing first; each skips its own swinger, whoever it has hit, and a listed id already hit.
  std::vector<std::string> by_b5;
  std::vector<std::string> by_swinger;
  for (const MeleeTarget& target : crowd | std::views::take(31)) {
    if (target.id != "b5") by_b5.emplace_back(target.id);
    if (target.id != "swinger" && target.id != "b7") by_swinger.emplace_back(target.id);
  }
  std::vector<std::pair<std::uint64_t, std::string>> expected;
  for (const std::string& id : by_b5) expected.emplace_back(1, id);
  for (const std::string& id : by_swinger) expected.emplace_back(0, id);
  const auto hits_of = [&](const MeleeUpdateResult& result) {
    std::vector<std::pair<std::uint64_t, std::string>> hits;
    for (const MeleeHitResult& hit : result.hits) hits.emplace_back(hit.attack_id, hit.target_id);
    return hits;
  };
  EXPECT_EQ(hits_of(melee.update(crowd, kTickMs)), expected);
  EXPECT_EQ(melee.attacks[1].hit_ids, by_b5);
  std::vector<std::string> excluded_first{"b7", "gone"};
  excluded_first.insert(excluded_first.end(), by_swinger.begin(), by_swinger.end());
  EXPECT_EQ(melee.attacks[0].hit_ids, excluded_first);

  // Nobody twice; a body that comes near is hit by both.
  EXPECT_TRUE(melee.update(crowd, kTickMs).hits.empty());
  crowd[crowd.size() - 2].x = 0;
  const std::vector<std::pair<std::uint64_t, std::string>> newcomer{{1, "late"}, {0, "late"}};
  EXPECT_EQ(hits_of(melee.update(crowd, kTickMs)), newcomer);

  // Held still, a swing forgets whom it hit; released, it hits them again.
  ASSERT_TRUE(melee.freeze_swing("swinger", 0));
  EXPECT_TRUE(melee.update(crowd, kTickMs).hits.empty());
  melee.attacks[0].frozen = false;
  std::vector<std::pair<std::uint64_t, std::string>> again;
  for (const std::string& id : names) again.emplace_back(0, id);
  again.emplace_back(0, "late");
  EXPECT_EQ(hits_of(melee.update(crowd, kTickMs)), again);

  // Few bodies, and many given beforehand, one of them among the bodies.
  MeleeSystem few;
  few.start_swing(slash()).instant = true;
  std::vector<std::string> given(names.begin(), names.begin() + 20);
  given.emplace_back("near");
  few.exclude_targets("swinger", given);
  const std::vector<MeleeTarget> three{{"near", 10, 0, 0}, {"b30", 20, 0, 0}, {"b19", 30, 0, 0}};
  EXPECT_EQ(hits_of(few.update(three, kTickMs)), (std::vector<std::pair<std::uint64_t, std::string>>{{0, "b30"}}));
}

TEST(MeleeSwing, LungeEasesOutOverTheFirstHalf) {
  SwingStart start = slash();
  start.stats.lunge_distance = 50;
  start.stats.lunge_angle = kPi / 2;
  MeleeSystem melee;
  melee.start_swing(start);
  for (const double step : {18.0, 14.0, 10.0, 6.0, 2.0}) {
    const auto lunges = melee.update({}, kTickMs).lunges;
    ASSERT_EQ(lunges.size(), 1U);
    EXPECT_NEAR(lunges[0].dy, step, 1e-9);
  }
  EXPECT_TRUE(melee.update({}, kTickMs).lunges.empty());
}

TEST(MeleeSwing, LeavesOneWhiffExtensionForAsLongAsItRecovers) {
  MeleeSystem melee;
  melee.start_swing(slash());
  melee.update({}, 160);
  EXPECT_TRUE(melee.attacks.empty());
  EXPECT_EQ(melee.whiff_extensions.at(0).duration_ms, 200);

  SwingStart heavy = slash();
  heavy.stats.recovery_ms = 32;
  melee.start_swing(heavy);
  melee.update({}, 160);
  ASSERT_EQ(melee.whiff_extensions.size(), 1U);
  EXPECT_DOUBLE_EQ(melee.whiff_extensions[0].range, 55);
  melee.update({}, kTickMs);
  EXPECT_TRUE(melee.is_in_recovery("swinger"));
  melee.update({}, kTickMs);
  EXPECT_TRUE(melee.attacks.empty());
  EXPECT_TRUE(melee.whiff_extensions.empty());
}

TEST(MeleeSwing, TheNewestSwingHitsFirst) {
  MeleeSystem melee;
  melee.start_swing(slash());
  melee.start_swing(slash());
  const MeleeTarget target{"target", 0, 0, 15};
  const auto hits = melee.update({&target, 1}, kTickMs).hits;
  ASSERT_EQ(hits.size(), 2U);
  EXPECT_EQ(hits[0].attack_id, 1U);
  EXPECT_EQ(hits[1].attack_id, 0U);
}

}  // namespace
}  // namespace game::systems
