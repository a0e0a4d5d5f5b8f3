// Finding by id must give what a search from the front gives, however the list got to be what it is.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <random>

#include "game/src/simulation/campaign/campaign.hpp"
#include "game/tests/support/random_play.hpp"

namespace game::test {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;

const int* searched(const Entries& entries, std::string_view key) {
  for (const auto& [id, value] : entries) {
    if (id == key) return &value;
  }
  return nullptr;
}

testing::AssertionResult agrees(const OrderedMap<int>& map, const Entries& expected,
                                const std::vector<std::string>& keys) {
  const auto same = [](const auto& entry, const auto& wanted) {
    return entry.first == wanted.first && entry.second == wanted.second;
  };
  if (!std::equal(map.begin(), map.end(), expected.begin(), expected.end(), same)) {
    return testing::AssertionFailure() << "the order differs";
  }
  for (const std::string& key : keys) {
    const int* found = map.find(key);
    const int* wanted = searched(expected, key);
    if ((found == nullptr) != (wanted == nullptr) || (found && *found != *wanted)) {
      return testing::AssertionFailure() << key << " is " << (found ? "found" : "missing");
    }
  }
  return testing::AssertionSuccess();
}

// Long runs of insertions, removals and copies, into maps that held other keys.
TEST(OrderedMap, FindsWhatASearchFindsThroughEveryKindOfChange) {
  std::vector<std::string> keys;
  for (int n = 0; n < 150; ++n)
    keys.push_back(n % 3 == 0 ? fmt::format("p{}", n) : fmt::format("pve_plaza_{}_{}", n, n));
  keys.emplace_back("");
  std::mt19937 random(5);
  const auto any_key = [&] { return keys[random() % keys.size()]; };

  OrderedMap<int> map;
  Entries expected;
  OrderedMap<int> kept_slot;  // copied into again and again
  for (int step = 0; step < 3000; ++step) {
    const std::uint32_t kind = random() % 100;
    const int value = static_cast<int>(random() % 1000);
    if (kind < 55) {
      const std::string key = any_key();
      map.insert(key, value);
      if (int* present = const_cast<int*>(searched(expected, key))) {
        *present = value;
      } else {
        expected.emplace_back(key, value);
      }
    } else if (kind < 75) {
      const std::string key = any_key();
      const int* present = searched(expected, key);
      const std::optional<int> wanted = present ? std::optional(*present) : std::nullopt;
      if (kind < 65) {
        ASSERT_EQ(map.take(key), wanted);
      } else {
        ASSERT_EQ(map.erase(key), wanted.has_value());
      }
      std::erase_if(expected, [&](const auto& entry) { return entry.first == key; });
    } else if (kind < 85) {
      const int odd = static_cast<int>(random() % 2);
      map.retain([&](const std::string&, int& kept) { return kept % 2 != odd; });
      std::erase_if(expected, [&](const auto& entry) { return entry.second % 2 == odd; });
    } else if (kind < 90) {
      OrderedMap<int> copy;  // a map that had keys of its own, some of them those of the map
      for (int n = static_cast<int>(random() % 40); n > 0; --n) copy.insert(n % 2 == 0 ? any_key() : "stale", n);
      copy = map;
      map = OrderedMap<int>(copy);
    } else if (kind < 93) {
      OrderedMap<int> slot;  // a snapshot slot that held other keys, more or fewer of them
      for (int n = static_cast<int>(random() % 60); n > 0; --n) slot.insert(any_key() + "/old", n);
      slot = map;
      map = std::move(slot);
    } else if (kind < 96) {
      kept_slot = map;
      ASSERT_TRUE(agrees(kept_slot, expected, keys)) << "the kept slot after step " << step;
      kept_slot.insert(any_key() + "/new", value);
      map = kept_slot;
      map.retain([&](const std::string& key, int&) { return !key.ends_with("/new"); });
    } else if (kind < 99) {
      map = OrderedMap<int>::from_distinct({expected.begin(), expected.end()});
    } else {
      map.clear();
      expected.clear();
    }
    ASSERT_TRUE(agrees(map, expected, keys)) << "after step " << step << " of kind " << kind;
  }
}

// Its index is kept by its own operations, so a key cannot be written through what its iterators give. The values can,
// by the same expressions, so the first check does not hold merely because the expressions are malformed.
template <class Map>
concept KeyWritable = requires(Map map, typename Map::Entry entry) { (*map.begin()).first = entry.first; } ||
                      requires(Map map, typename Map::Entry entry) { map.begin()->first = entry.first; } ||
                      requires(Map map, typename Map::Entry entry) { std::get<0>(*map.begin()) = entry.first; } ||
                      requires(Map map, typename Map::Entry entry) { *map.begin() = entry; };
template <class Map>
concept ValueWritable = requires(Map map, typename Map::Entry entry) {
  (*map.begin()).second = entry.second;
  map.begin()->second = entry.second;
  std::get<1>(*map.begin()) = entry.second;
};
static_assert(!KeyWritable<OrderedMap<int>> && !KeyWritable<const OrderedMap<int>>);
static_assert(!KeyWritable<OrderedMap<int, std::uint64_t>>);
static_assert(ValueWritable<OrderedMap<int>> && !ValueWritable<const OrderedMap<int>>);

TEST(OrderedMap, FirstOfEqualKeysCountsWhenAdopted) {
  Entries entries;
  for (int n = 0; n < 40; ++n) entries.emplace_back(fmt::format("u{}", n % 20), n);
  const OrderedMap<int> map = OrderedMap<int>::from_distinct({entries.begin(), entries.end()});
  for (int n = 0; n < 20; ++n) EXPECT_EQ(map.value_or(fmt::format("u{}", n), -1), n);
}

TEST(OrderedMap, FindsNumberKeys) {
  OrderedMap<int, std::uint64_t> frames;
  for (std::uint64_t frame = 0; frame < 100; ++frame) frames.insert(frame * 64, static_cast<int>(frame));
  frames.retain([](std::uint64_t frame, int&) { return frame % 128 != 0; });
  for (std::uint64_t frame = 0; frame < 100; ++frame) {
    EXPECT_EQ(frames.value_or(frame * 64, -1), frame % 2 == 0 ? -1 : static_cast<int>(frame)) << frame;
  }
}

OrderedMap<int> numbered(int count) {
  OrderedMap<int> map;
  for (int n = 0; n < count; ++n) map.insert(fmt::format("u{}", n), n);
  return map;
}

// A moved-from map is empty and takes entries anew, however many it held and wherever it was moved.
TEST(OrderedMap, AMovedFromMapIsEmptyAndUsable) {
  using Move = void (*)(OrderedMap<int>& from, OrderedMap<int>& to);
  const std::pair<const char*, Move> moves[] = {
      {"into a new map", [](OrderedMap<int>& from, OrderedMap<int>& to) { to = OrderedMap<int>(std::move(from)); }},
      {"over an empty map", [](OrderedMap<int>& from, OrderedMap<int>& to) { to = std::move(from); }},
      {"over a long map",
       [](OrderedMap<int>& from, OrderedMap<int>& to) {
         to = numbered(50);
         to = std::move(from);
       }},
  };
  for (const int count : {31, 32, 40, 100}) {
    for (const auto& [name, move] : moves) {
      SCOPED_TRACE(fmt::format("{} entries moved {}", count, name));
      OrderedMap<int> from = numbered(count);
      OrderedMap<int> to;
      move(from, to);
      ASSERT_EQ(to.size(), static_cast<std::size_t>(count));
      EXPECT_EQ(to.value_or(fmt::format("u{}", count - 1), -1), count - 1);
      EXPECT_FALSE(to.contains("x"));

      // NOLINTNEXTLINE(bugprone-use-after-move): what a moved-from map does is the point
      EXPECT_TRUE(from.empty());
      EXPECT_FALSE(from.contains("u0"));
      from.insert("x", 7);
      EXPECT_EQ(from.value_or("x", -1), 7);
      for (int n = 0; n < 40; ++n) from.insert(fmt::format("y{}", n), 100 + n);
      EXPECT_EQ(from.size(), 41U);
      EXPECT_EQ(from.begin()->first, "x");
      EXPECT_EQ(from.value_or("x", -1), 7);
      EXPECT_EQ(from.value_or("y0", -1), 100);
      EXPECT_EQ(from.value_or("y39", -1), 139);
      EXPECT_FALSE(from.contains("u0"));
    }
  }
}

// A map assigned to itself, by a move or a copy, keeps its entries in their order and goes on finding and taking more,
// on either side of the length from which it keeps an index.
TEST(OrderedMap, AMapAssignedToItselfKeepsItsEntriesAndIsUsable) {
  using Assign = void (*)(OrderedMap<int>& map);
  const std::pair<const char*, Assign> assignments[] = {
      {"moved",
       [](OrderedMap<int>& map) {
         OrderedMap<int>& itself = map;
         map = std::move(itself);
       }},
      {"copied",
       [](OrderedMap<int>& map) {
         const OrderedMap<int>& itself = map;
         map = itself;
       }},
  };
  for (const int count : {0, 31, 32, 40, 100}) {
    for (const auto& [name, assign] : assignments) {
      SCOPED_TRACE(fmt::format("{} entries {} into the map", count, name));
      OrderedMap<int> map = numbered(count);
      assign(map);
      Entries expected;
      std::vector<std::string> keys{"x", "y39", "y40", "u0"};
      for (int n = 0; n < count; ++n) {
        expected.emplace_back(fmt::format("u{}", n), n);
        keys.push_back(expected.back().first);
      }
      EXPECT_TRUE(agrees(map, expected, keys));

      map.insert("x", 7);
      expected.emplace_back("x", 7);
      for (int n = 0; n < 40; ++n) {
        map.insert(fmt::format("y{}", n), 100 + n);
        expected.emplace_back(fmt::format("y{}", n), 100 + n);
      }
      map.insert("u0", -5);
      if (count > 0) expected.front().second = -5;
      if (count == 0) expected.emplace_back("u0", -5);
      EXPECT_TRUE(agrees(map, expected, keys));
    }
  }
}

// The keep function reads the map as it stood before the walk, with the values changed so far; the entries it refuses
// go when the walk ends. Here it keeps every third entry from the second on, and adds 100 to every value it is given.
TEST(OrderedMap, RetainLetsItsKeepFunctionReadTheMap) {
  const struct {
    int count;
    std::vector<std::string> kept;
  } cases[] = {
      {1, {}},
      {2, {"u1"}},
      {10, {"u1", "u4", "u7"}},
      {31, {"u1", "u4", "u7", "u10", "u13", "u16", "u19", "u22", "u25", "u28"}},
      {40, {"u1", "u4", "u7", "u10", "u13", "u16", "u19", "u22", "u25", "u28", "u31", "u34", "u37"}},
  };
  for (const auto& [count, kept] : cases) {
    SCOPED_TRACE(fmt::format("{} entries", count));
    OrderedMap<int> map = numbered(count);
    int walked = 0;
    map.retain([&](const std::string& key, int& value) {
      EXPECT_EQ(key, fmt::format("u{}", walked));
      EXPECT_EQ(map.size(), static_cast<std::size_t>(count));
      for (int n = 0; n < count; ++n) {
        EXPECT_EQ(map.value_or(fmt::format("u{}", n), -1), n < walked ? n + 100 : n) << "u" << n << " at " << key;
      }
      EXPECT_FALSE(map.contains("nobody"));
      int place = 0;
      for (const auto& [other, other_value] : map) EXPECT_EQ(other, fmt::format("u{}", place++));
      value += 100;
      return walked++ % 3 == 1;
    });
    EXPECT_EQ(walked, count);
    EXPECT_EQ(map.keys(), kept);
    for (int n = 0; n < count; ++n) EXPECT_EQ(map.value_or(fmt::format("u{}", n), -1), n % 3 == 1 ? n + 100 : -1);
  }
}

// The position of the first entry that has the id and for which `wanted` holds, or the list's size.
std::size_t searched_place(const std::vector<std::string>& ids, std::string_view id, auto wanted) {
  for (std::size_t at = 0; at < ids.size(); ++at) {
    if (ids[at] == id && wanted(at)) return at;
  }
  return ids.size();
}

testing::AssertionResult answers_as_a_search(const utils::ListPlaces& places, const std::vector<std::string>& ids) {
  const std::span<const std::string> list(ids);
  const auto any = [](std::size_t) { return true; };
  const auto odd = [](std::size_t at) { return at % 2 == 1; };
  std::vector<std::string> probes{"zz", "", "v3", "nobody"};
  for (int n = 0; n < 45; ++n) probes.push_back(fmt::format("u{}", n));
  for (const std::string& id : probes) {
    const std::size_t first = places.first(list, id, std::identity{}, [](const std::string&) { return true; });
    const std::size_t first_odd = places.first(list, id, std::identity{}, [&](const std::string& entry) {
      return odd(static_cast<std::size_t>(&entry - ids.data()));
    });
    if (first != searched_place(ids, id, any) || first_odd != searched_place(ids, id, odd)) {
      return testing::AssertionFailure() << id << " is found at " << first << " and " << first_odd;
    }
  }
  return testing::AssertionSuccess();
}

// Forty ids, the first ten of them twice.
std::vector<std::string> repeated_ids() {
  std::vector<std::string> ids;
  for (int n = 0; n < 40; ++n) ids.push_back(fmt::format("u{}", n % 30));
  return ids;
}

// Between two ticks anything may happen to a list; during one, it may grow.
TEST(ListPlaces, AnswersAsASearchDoesWhateverHappenedToTheListBetweenTicks) {
  using Change = void (*)(std::vector<std::string>&);
  const std::pair<const char*, Change> changes[] = {
      {"an id written in place", [](std::vector<std::string>& ids) { ids[7] = "zz"; }},
      {"a repeated id moved earlier", [](std::vector<std::string>& ids) { ids[1] = "u5"; }},
      {"two entries swapped", [](std::vector<std::string>& ids) { std::swap(ids[3], ids[33]); }},
      {"shortened", [](std::vector<std::string>& ids) { ids.resize(34); }},
      {"shortened below the indexed length", [](std::vector<std::string>& ids) { ids.resize(5); }},
      {"replaced by as many others", [](std::vector<std::string>& ids) { ids = std::vector<std::string>(40, "v3"); }},
      {"grown", [](std::vector<std::string>& ids) { ids.insert(ids.end(), {"u40", "u3", "zz"}); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    std::vector<std::string> ids = repeated_ids();
    utils::ListPlaces places;
    places.refresh(std::span<const std::string>(ids), std::identity{});
    ASSERT_TRUE(answers_as_a_search(places, ids));
    places.stop(std::span<const std::string>(ids), std::identity{});

    change(ids);
    EXPECT_TRUE(answers_as_a_search(places, ids)) << "between ticks";
    places.refresh(std::span<const std::string>(ids), std::identity{});
    EXPECT_TRUE(answers_as_a_search(places, ids)) << "in the next tick";
    for (const char* added : {"u41", "u2", "zz"}) {
      ids.emplace_back(added);
      EXPECT_TRUE(answers_as_a_search(places, ids)) << "after " << added << " was added during the tick";
    }
    places.stop(std::span<const std::string>(ids), std::identity{});
  }
}

// A copy holds no index, and a list replaced during a tick, which assigns its index anew, is searched until the next.
TEST(ListPlaces, ACopyOrAReplacedListIsSearched) {
  std::vector<std::string> ids = repeated_ids();
  utils::ListPlaces places;
  places.refresh(std::span<const std::string>(ids), std::identity{});
  EXPECT_EQ(places.first(std::span<const std::string>(ids), "u5", std::identity{}, [](const auto&) { return true; }),
            5U);
  const utils::ListPlaces copy = places;
  std::vector<std::string> others(40, "v3");
  EXPECT_TRUE(answers_as_a_search(copy, others));
  ids = others;
  places = {};
  EXPECT_TRUE(answers_as_a_search(places, ids));
}

// While the index answers a list may only grow, which every build checks when it stops. Each change here makes the
// index answer wrongly for the id looked up; the search gives 7, 3 and 39.
TEST(ListPlacesDeathTest, IdsChangedWhileTheIndexAnswersEndTheProgram) {
  using Change = void (*)(std::vector<std::string>&);
  const struct {
    const char* name;
    Change change;
    const char* looked_up;
  } cases[] = {
      {"an id written in place", [](std::vector<std::string>& ids) { ids[7] = "zz"; }, "zz"},
      {"two entries swapped", [](std::vector<std::string>& ids) { std::swap(ids[3], ids[20]); }, "u20"},
      {"shortened and grown again",
       [](std::vector<std::string>& ids) {
         ids.pop_back();
         ids.emplace_back("zz");
       },
       "zz"},
  };
  for (const auto& [name, change, looked_up] : cases) {
    SCOPED_TRACE(name);
    EXPECT_DEATH(
        {
          std::vector<std::string> ids = repeated_ids();
          const utils::ListPlaces places;
          places.refresh(std::span<const std::string>(ids), std::identity{});
          places.first(std::span<const std::string>(ids), "u0", std::identity{}, [](const auto&) { return true; });
          change(ids);
          places.first(std::span<const std::string>(ids), looked_up, std::identity{}, [](const auto&) { return true; });
          places.stop(std::span<const std::string>(ids), std::identity{});
        },
        "a list's ids changed while its index was in use");
  }
}

FighterDef named(const std::string& id) { return brawler_def(id); }

// Forty fighters; "twin" is the fifth, the twentieth and the last, and the first of them is dead.
Play crowd() {
  Play play;
  for (int n = 0; n < 40; ++n) {
    const bool twin = n == 4 || n == 19 || n == 39;
    play.add_fighter(named(twin ? "twin" : fmt::format("brawler-{}", n)), {10.0 + n, 10.0});
  }
  play.state().enemies.fighters[4].active = false;
  return play;
}

// The position of the fighter found, or -1.
int found_at(const GameSimulationState& state, std::string_view id) {
  const Fighter* fighter = state.enemies.find_active(id);
  return fighter ? static_cast<int>(fighter - state.enemies.fighters.data()) : -1;
}

TEST(EnemySystem, FindsTheFirstLivingFighterOfAnIdAfterCopiesAndLoads) {
  Play play = crowd();
  GameSimulationState& state = play.state();
  EXPECT_EQ(found_at(state, "twin"), 19);
  EXPECT_EQ(found_at(state, "brawler-0"), 0);
  EXPECT_EQ(found_at(state, "brawler-38"), 38);
  EXPECT_EQ(found_at(state, "brawler-4"), -1);  // that place holds a twin
  EXPECT_EQ(found_at(state, "nobody"), -1);

  state.enemies.fighters[19].active = false;
  EXPECT_EQ(found_at(state, "twin"), 39);
  state.enemies.fighters[39].active = false;
  EXPECT_EQ(found_at(state, "twin"), -1);
  state.enemies.add_fighter(named("twin"), {});
  EXPECT_EQ(found_at(state, "twin"), 40);

  // A state of as many fighters but other ids, found in before the load.
  Play other;
  for (int n = 0; n < 41; ++n) other.add_fighter(named(fmt::format("guard-{}", n)), {});
  EXPECT_EQ(found_at(other.state(), "guard-7"), 7);
  other.sim().load_state(state);
  EXPECT_EQ(found_at(other.state(), "guard-7"), -1);
  EXPECT_EQ(found_at(other.state(), "twin"), 40);
  EXPECT_EQ(found_at(other.state(), "brawler-12"), 12);

  const GameSimulationState received = received_state(state_text(state));
  EXPECT_EQ(found_at(received, "twin"), 40);
  EXPECT_EQ(found_at(received, "brawler-30"), 30);

  const GameSimulationState earlier = crowd().state();  // shorter, with the first twins alive
  other.sim().load_state(earlier);
  EXPECT_EQ(found_at(other.state(), "twin"), 19);
}

TEST(Roster, FirstEntryOfAnIdDecidesItsClass) {
  Play play;
  play.join(kP1, UnitClass::Witch, {100, 100});
  for (int n = 0; n < 30; ++n) play.join(fmt::format("ally-{}", n), UnitClass::Star, {200, 200});
  play.join(kP1, UnitClass::Vampire, {300, 300});
  const GameSimulation copy = play.sim();
  for (const Battle* battle : std::array<const Battle*, 2>{&play.battle(), &copy.battle()}) {
    EXPECT_EQ(class_of(*battle, kP1), UnitClass::Witch);
    EXPECT_EQ(class_of(*battle, "ally-29"), UnitClass::Star);
    EXPECT_EQ(class_of(*battle, "ally-30"), std::nullopt);
  }
  play.battle().roster[0].unit_class = UnitClass::Heiress;
  EXPECT_EQ(class_of(play.battle(), kP1), UnitClass::Heiress);
}

TEST(CombatAISystem, RoleOfAnIdIsItsFirstEntrysAfterCopiesAndMerges) {
  systems::CombatAISystem ai;
  for (int n = 0; n < 40; ++n) {
    ai.pack_roles.emplace_back(fmt::format("guard-{}", n % 30), n % 4 == 0 ? PackRole::Pressure : PackRole::Flank);
  }
  EXPECT_EQ(ai.role_of("guard-2"), PackRole::Flank);  // entry 32 says pressure
  EXPECT_EQ(ai.role_of("guard-31"), std::nullopt);

  systems::CombatAISystem copy;
  copy.pack_roles.assign(40, {"other", PackRole::Flank});
  EXPECT_EQ(copy.role_of("other"), PackRole::Flank);
  copy = ai;
  EXPECT_EQ(copy.role_of("other"), std::nullopt);
  EXPECT_EQ(copy.role_of("guard-29"), PackRole::Flank);

  ai.merge_repeated_roles();  // guard-2 keeps its place and takes the role of entry 32
  ASSERT_EQ(ai.pack_roles.size(), 30U);
  EXPECT_EQ(ai.role_of("guard-2"), PackRole::Pressure);
  EXPECT_EQ(ai.pack_roles[2].first, "guard-2");
}

// Long enough to be merged through the index: seventy ids, the first ten given three times and the rest twice.
TEST(CombatAISystem, MergingALongListKeepsEachIdsFirstPlaceAndTakesItsLastRole) {
  const auto role = [](int entry) { return entry % 3 == 0 ? PackRole::Pressure : PackRole::Flank; };
  systems::CombatAISystem ai;
  for (int n = 0; n < 150; ++n) ai.pack_roles.emplace_back(fmt::format("guard-{}", n % 70), role(n));
  ai.merge_repeated_roles();
  ASSERT_EQ(ai.pack_roles.size(), 70U);
  for (int id = 0; id < 70; ++id) {
    const int last = id < 10 ? id + 140 : id + 70;
    EXPECT_EQ(ai.pack_roles[id].first, fmt::format("guard-{}", id));
    EXPECT_EQ(ai.pack_roles[id].second, role(last)) << id;
    EXPECT_EQ(ai.role_of(fmt::format("guard-{}", id)), role(last)) << id;
  }
}

TEST(PvpPlayers, ListedPlayersAreFoundAfterTheListChanges) {
  Play play;
  std::vector<std::string> players;
  for (int n = 0; n < 40; ++n) players.push_back(fmt::format("p{}", n));
  set_pvp_players(play.battle(), players);
  EXPECT_TRUE(is_pvp_player(play.battle(), "p39"));
  EXPECT_FALSE(is_pvp_player(play.battle(), "q39"));

  for (std::string& id : players) id[0] = 'q';
  set_pvp_players(play.battle(), players);  // as many as before
  EXPECT_TRUE(is_pvp_player(play.battle(), "q39"));
  EXPECT_FALSE(is_pvp_player(play.battle(), "p39"));

  GameSimulationState received = play.state();
  for (std::string& id : received.pvp_player_ids) id[0] = 'r';  // another list of the same length
  play.sim().load_state(received);
  EXPECT_TRUE(is_pvp_player(play.battle(), "r39"));
  EXPECT_FALSE(is_pvp_player(play.battle(), "q39"));

  GameSimulationState earlier = play.state();
  earlier.pvp_player_ids.resize(10);
  play.sim().load_state(earlier);
  EXPECT_TRUE(is_pvp_player(play.battle(), "r9"));
  EXPECT_FALSE(is_pvp_player(play.battle(), "r10"));
}

}  // namespace
}  // namespace game::test
