#include <cstddef>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/src/simulation/game_simulation.hpp"
#include "game/src/simulation/specials/rays.hpp"

namespace game::simulation {
namespace {

// The copies below give the same values as plain assignment, and only save the work that assignment spends on ids and
// on the records of the rounds in flight, which make up most of a state.

// A text of the slot's length is copied into the characters the slot holds, as nearly every id is short and its slot
// already holds one of its length; only a text of another length is assigned. The short copies are of fixed sizes,
// overlapping where the length is between them, and never touch a character beyond the length.
[[gnu::always_inline]] inline void copy_value(std::string& to, const std::string& from) {
  const std::size_t size = from.size();
  if (to.size() != size) {
    to = from;
    return;
  }
  char* out = to.data();
  const char* in = from.data();
  if (size >= 8) {
    if (size > 16) {
      std::memcpy(out, in, size);
      return;
    }
    std::memcpy(out, in, 8);
    std::memcpy(out + size - 8, in + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(out, in, 4);
    std::memcpy(out + size - 4, in + size - 4, 4);
  } else if (size > 0) {
    out[0] = in[0];
    out[size / 2] = in[size / 2];
    out[size - 1] = in[size - 1];
  }
}

template <class Value>
void copy_value(Value& to, const Value& from);
template <class Value>
void copy_value(std::optional<Value>& to, const std::optional<Value>& from);
template <class First, class Second>
inline void copy_value(std::pair<First, Second>& to, const std::pair<First, Second>& from);
template <class Value>
void copy_value(std::vector<Value>& to, const std::vector<Value>& from);
template <class Value, class Key>
inline void copy_value(OrderedMap<Value, Key>& to, const OrderedMap<Value, Key>& from);
// The dungeon's members are copied one by one, below.
void copy_value(systems::DungeonSystem& to, const systems::DungeonSystem& from);

template <class Value>
[[gnu::always_inline]] inline void copy_value(std::optional<Value>& to, const std::optional<Value>& from) {
  if constexpr (std::is_trivially_copyable_v<std::optional<Value>>) {
    to = from;  // a plain copy of its bytes, with no test of either side
  } else if (!from) {
    to.reset();
  } else if (to) {
    copy_value(*to, *from);
  } else {
    to.emplace(*from);
  }
}

template <class First, class Second>
[[gnu::always_inline]] inline void copy_value(std::pair<First, Second>& to, const std::pair<First, Second>& from) {
  copy_value(to.first, from.first);
  copy_value(to.second, from.second);
}

// Each element is copied into the one in its place; what is beyond the slot's length is copied as a whole.
template <class Value>
void copy_elements(std::vector<Value>& to, const std::vector<Value>& from) {
  const std::size_t shared = std::min(to.size(), from.size());
  if (shared < to.size()) to.erase(to.begin() + static_cast<std::ptrdiff_t>(shared), to.end());
  for (std::size_t i = 0; i < shared; ++i) copy_value(to[i], from[i]);
  if (shared < from.size()) to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(shared), from.end());
}
template <class Value>
[[gnu::always_inline]] inline void copy_value(std::vector<Value>& to, const std::vector<Value>& from) {
  if (from.empty()) {
    to.clear();
  } else if constexpr (std::is_trivially_copyable_v<Value>) {
    to = from;
  } else {
    copy_elements(to, from);
  }
}

// Inline, as most maps are empty and then this is a test and a store.
template <class Value, class Key>
[[gnu::always_inline]] inline void copy_value(OrderedMap<Value, Key>& to, const OrderedMap<Value, Key>& from) {
  to.copy_entries_from(from, [](auto& to_entry, const auto& from_entry) { copy_value(to_entry, from_entry); });
}

// How many members an aggregate has: the most initialisers that it takes.
struct AnyMember {
  template <class Member>
  operator Member() const {  // implicit, to stand in for a member of any type
    return Member{};
  }
};
template <class Record, class... Members>
consteval std::size_t count_members() {
  if constexpr (requires { Record{Members{}..., AnyMember{}}; }) {
    return count_members<Record, Members..., AnyMember>();
  } else {
    return sizeof...(Members);
  }
}

// Leaves no member out.
struct AllMembers {
  template <class Member, class Record>
  bool operator()(Member Record::* /*member*/) const {
    return false;
  }
};

// Calls `visit` with a pointer to each member that the record's table lists, in the table's order.
template <class Record, class Visit>
class EachMember {
 public:
  explicit EachMember(Visit visit) : visit_(std::move(visit)) {}

  // The table's entries.
  void record(std::string_view /*name*/) {}
  void keep_map_order() {}
  template <class Member>
  [[gnu::always_inline]] void required(std::string_view /*key*/, Member Record::* member, auto... /*rules*/) {
    visit_(member);
  }
  template <class Member>
  [[gnu::always_inline]] void optional(std::string_view /*key*/, Member Record::* member, auto... /*rules*/) {
    visit_(member);
  }
  template <class Member>
  [[gnu::always_inline]] void optional_slot(std::string_view /*key*/, Member Record::* member, auto... /*rules*/) {
    visit_(member);
  }
  template <class Member>
  [[gnu::always_inline]] void defaulted(std::string_view /*key*/, Member Record::* member, auto... /*rules*/) {
    visit_(member);
  }
  // Never walked: a table that embeds another record does not list every member, and such records are assigned.
  template <class Member>
  void embedded(Member Record::* /*member*/) {}

 private:
  Visit visit_;
};
template <class Record, class Visit>
[[gnu::always_inline]] inline void for_each_member(Visit visit) {
  EachMember<Record, Visit> table(std::move(visit));
  Record::describe(table);
}

// Copies a record as its table lists its members, each into what the target already holds, but for those that `skips`
// names. Alone, only for records whose table lists every member.
template <class Record, class Skips = AllMembers>
void copy_by_table(Record& to, const Record& from, Skips skips = {}) {
  for_each_member<Record>([&](auto member) __attribute__((always_inline)) {
    if (!skips(member)) copy_value(to.*member, from.*member);
  });
}

// How many members a record's table lists, and whether it embeds another record's.
struct ListedMembers {
  std::size_t count = 0;
  bool embeds = false;

  void record(std::string_view /*name*/) {}
  void keep_map_order() {}
  void required(std::string_view /*key*/, auto /*member*/, auto... /*rules*/) { ++count; }
  void optional(std::string_view /*key*/, auto /*member*/, auto... /*rules*/) { ++count; }
  void optional_slot(std::string_view /*key*/, auto /*member*/, auto... /*rules*/) { ++count; }
  void defaulted(std::string_view /*key*/, auto /*member*/, auto... /*rules*/) { ++count; }
  void embedded(auto /*member*/) { embeds = true; }
};

// Any other record that holds texts or lists is copied by its table too where the table lists every member, and
// assigned whole where it does not, as when some members live in memory only. Each record type is asked once.
template <class Record>
constexpr bool kHasTable = requires(ListedMembers& table) { Record::describe(table); };
template <class Record>
bool table_lists_every_member() {
  static const bool every = [] {
    ListedMembers table;
    Record::describe(table);
    return !table.embeds && table.count == count_members<Record>();
  }();
  return every;
}

// These records' tables list all of their members. A member added to one of them stops the build here until it is in
// its table too, rather than going missing from snapshots.
static_assert(count_members<FriendlyProjectile>() == 19, "list the new member in the table, then count it here");
static_assert(count_members<SkillBuild>() == 3, "list the new member in the table, then count it here");
static_assert(count_members<SlottedAugments>() == 7, "list the new member in the table, then count it here");
static_assert(count_members<ProjectionState>() == 13, "list the new member in the table, then count it here");
static_assert(count_members<ChainState>() == 5, "list the new member in the table, then count it here");
static_assert(count_members<BulletPatternDef>() == 14, "list the new member in the table, then count it here");
static_assert(count_members<MeleeAttack>() == 30, "list the new member in the table, then count it here");
static_assert(count_members<WhiffExtension>() == 6, "list the new member in the table, then count it here");

template <class Value>
constexpr bool kCopiedByTable = std::is_same_v<Value, FriendlyProjectile> || std::is_same_v<Value, SkillBuild> ||
                                std::is_same_v<Value, SlottedAugments> || std::is_same_v<Value, ProjectionState> ||
                                std::is_same_v<Value, ChainState> || std::is_same_v<Value, BulletPatternDef> ||
                                std::is_same_v<Value, MeleeAttack> || std::is_same_v<Value, WhiffExtension>;

// The parts of a state that have no table of their own are copied member by member, so that the texts and records
// in them are copied in place too: the roster's units, what the wire leaves out, and the systems whose maps hold
// records with texts. A member whose type has an assignment of its own, as the places of the fighters or the grid of
// the arena, is assigned.
template <class Value>
constexpr bool kCopiedByMember =
    std::is_same_v<Value, Tavrin> || std::is_same_v<Value, UnsentState> ||
    std::is_same_v<Value, systems::ComboSystem> || std::is_same_v<Value, systems::ProjectionSystem> ||
    std::is_same_v<Value, systems::MeleeSystem> || std::is_same_v<Value, systems::WeaponSystem> ||
    std::is_same_v<Value, systems::BulletSystem> || std::is_same_v<Value, systems::EnemySystem> ||
    std::is_same_v<Value, systems::ArenaSystem>;

// The members of an aggregate, in order, as references. A binding of another number of names than the aggregate has
// members does not build, so none is left out.
template <class Record>
[[gnu::always_inline]] inline auto members_of(Record& record) {
  constexpr std::size_t count = count_members<std::remove_const_t<Record>>();
  static_assert(count >= 2 && count <= 8, "give the binding below as many names as the record has members");
  if constexpr (count == 2) {
    auto& [a, b] = record;
    return std::tie(a, b);
  } else if constexpr (count == 3) {
    auto& [a, b, c] = record;
    return std::tie(a, b, c);
  } else if constexpr (count == 4) {
    auto& [a, b, c, d] = record;
    return std::tie(a, b, c, d);
  } else if constexpr (count == 5) {
    auto& [a, b, c, d, e] = record;
    return std::tie(a, b, c, d, e);
  } else if constexpr (count == 6) {
    auto& [a, b, c, d, e, f] = record;
    return std::tie(a, b, c, d, e, f);
  } else if constexpr (count == 7) {
    auto& [a, b, c, d, e, f, g] = record;
    return std::tie(a, b, c, d, e, f, g);
  } else {
    auto& [a, b, c, d, e, f, g, h] = record;
    return std::tie(a, b, c, d, e, f, g, h);
  }
}
// A plain member is assigned on the spot.
template <class Value>
[[gnu::always_inline]] inline void copy_member(Value& to, const Value& from) {
  if constexpr (std::is_trivially_copyable_v<Value>) {
    to = from;
  } else {
    copy_value(to, from);
  }
}
template <class Record>
void copy_members(Record& to, const Record& from) {
  const auto into = members_of(to);
  const auto out = members_of(from);
  [&]<std::size_t... i>(std::index_sequence<i...>) __attribute__((always_inline)) {
    (copy_member(std::get<i>(into), std::get<i>(out)), ...);
  }(std::make_index_sequence<std::tuple_size_v<decltype(into)>>());
}

// The dungeon has a constructor, so it is not counted; a new member makes it larger than these three.
static_assert(sizeof(systems::DungeonSystem) ==
                  sizeof(DungeonDef) + sizeof(DungeonState) + sizeof(std::vector<DungeonDoor>),
              "copy the new member below, then add it here");
void copy_value(systems::DungeonSystem& to, const systems::DungeonSystem& from) {
  copy_value(to.dungeon, from.dungeon);
  copy_value(to.state, from.state);
  copy_value(to.doors, from.doors);
}

// A round's plain members lead it, up to its first text, and are copied as one block of bytes; the table then copies
// the members that hold texts, and skips the plain ones. The test of snapshots checks that no member is on the wrong
// side of that line.
struct PlainMembers {
  template <class Member, class Record>
  bool operator()(Member Record::* /*member*/) const {
    return std::is_trivially_copyable_v<Member>;
  }
};
static_assert(std::is_standard_layout_v<FriendlyProjectile> && offsetof(FriendlyProjectile, x) == 0);
constexpr std::size_t kRoundPlainBytes = offsetof(FriendlyProjectile, source_id);

template <class Value>
void copy_value(Value& to, const Value& from) {
  if constexpr (std::is_same_v<Value, FriendlyProjectile>) {
    std::memcpy(static_cast<void*>(&to), static_cast<const void*>(&from), kRoundPlainBytes);
    copy_by_table(to, from, PlainMembers{});
  } else if constexpr (kCopiedByTable<Value>) {
    copy_by_table(to, from);
  } else if constexpr (kCopiedByMember<Value>) {
    copy_members(to, from);
  } else if constexpr (std::is_class_v<Value> && !std::is_trivially_copyable_v<Value> && kHasTable<Value>) {
    if (table_lists_every_member<Value>()) {
      copy_by_table(to, from);
    } else {
      to = from;
    }
  } else {
    to = from;
  }
}

// The members that a state sends are copied as its JSON table lists them, one by one; the dungeon and the campaign
// part are left alone unless taken. Each assignment reuses what the member already holds, so copying into a state of
// the same battle allocates next to nothing.
struct ModeParts {
  bool takes_dungeon = true;
  bool takes_campaign = true;

  template <class Member>
  bool operator()(Member GameSimulationState::* member) const {
    if constexpr (std::is_same_v<Member, decltype(GameSimulationState::dungeon)>) {
      if (member == &GameSimulationState::dungeon) return !takes_dungeon;
    }
    if constexpr (std::is_same_v<Member, decltype(GameSimulationState::pvp_campaign)>) {
      if (member == &GameSimulationState::pvp_campaign) return !takes_campaign;
    }
    return false;
  }
};

void copy_sent_members(const GameSimulationState& from, GameSimulationState& to, ModeParts parts) {
  copy_by_table(to, from, parts);
}

// What a received state does not carry, the battle keeps or rebuilds from its own set-up.
void complete_received_state(Battle& battle) {
  battle.state.combat_ai.merge_repeated_roles();
  restore_ray_definitions(battle);
}

// Compares as `==` does, with the texts of ids and builds compared inline.
[[gnu::always_inline]] inline bool same_value(const std::string& a, const std::string& b) {
  return utils::key_detail::same_text(a, b);
}
template <class Value>
bool same_value(const Value& a, const Value& b);
template <class Value>
[[gnu::always_inline]] inline bool same_value(const std::optional<Value>& a, const std::optional<Value>& b) {
  return a.has_value() == b.has_value() && (!a || same_value(*a, *b));
}
template <class Value>
bool same_value(const std::vector<Value>& a, const std::vector<Value>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same_value(a[i], b[i])) return false;
  }
  return true;
}

// Compares a record member by member as its table lists them; only for records whose table lists every member.
template <class Record>
bool same_by_table(const Record& a, const Record& b) {
  bool same = true;
  for_each_member<Record>([&](auto member)
                              __attribute__((always_inline)) { same = same && same_value(a.*member, b.*member); });
  return same;
}

template <class Value>
bool same_value(const Value& a, const Value& b) {
  if constexpr (std::is_same_v<Value, SkillBuild> || std::is_same_v<Value, SlottedAugments>) {
    return same_by_table(a, b);
  } else {
    return a == b;
  }
}

void restore_skill_builds(Battle& battle, const auto& builds) {
  for (const auto& [unit_id, build] : builds) {
    BattleUnitConfig* config = battle.unit_configs.find(unit_id);
    if (!config) continue;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(build)>, SkillBuild>) {
      if (config->skill_build && same_value(*config->skill_build, build)) continue;
    } else {
      if (same_value(config->skill_build, build)) continue;
    }
    config->skill_build = build;
  }
}

// The units' builds as a list to save: the one saved last, as long as the builds are still those.
const SavedSkillBuilds& builds_to_save(const Battle& battle) {
  const std::span<const SavedSkillBuilds::Entry> saved = battle.saved_builds.entries();
  bool same = saved.size() == battle.unit_configs.size();
  for (auto entry = saved.begin(); const auto& [unit_id, config] : battle.unit_configs) {
    if (!same) break;
    same = same_value(entry->first, unit_id) && same_value(entry->second, config.skill_build);
    ++entry;
  }
  if (!same) {
    std::vector<SavedSkillBuilds::Entry> builds;
    builds.reserve(battle.unit_configs.size());
    for (const auto& [unit_id, config] : battle.unit_configs) builds.emplace_back(unit_id, config.skill_build);
    battle.saved_builds = SavedSkillBuilds(std::move(builds));
  }
  return battle.saved_builds;
}

}  // namespace

void GameSimulation::save_state(GameSimulationState& slot) const {
  const GameSimulationState& state = battle_.state;
  copy_value(static_cast<UnsentState&>(slot), static_cast<const UnsentState&>(state));
  // Outside a campaign the battle's campaign part is its own, and stays out of the snapshot.
  copy_sent_members(state, slot, {.takes_campaign = battle_.campaign_mode});
  if (!battle_.campaign_mode) slot.pvp_campaign.reset();

  // A slot of the history mostly holds the list already, and taking another hold of it costs two atomic counts.
  const SavedSkillBuilds& builds = builds_to_save(battle_);
  if (!slot.saved_skill_builds.shares(builds)) slot.saved_skill_builds = builds;
}

GameSimulationState GameSimulation::save_state() const {
  GameSimulationState snapshot;
  save_state(snapshot);
  return snapshot;
}

void GameSimulation::load_state(const GameSimulationState& snapshot) {
  GameSimulationState& state = battle_.state;
  // A load never switches a mode on or off: the battle keeps its own dungeon or campaign part when the snapshot has
  // none of them, or when it has one that the battle lacks.
  const bool takes_dungeon = state.dungeon && snapshot.dungeon;
  copy_sent_members(snapshot, state,
                    {.takes_dungeon = takes_dungeon, .takes_campaign = snapshot.pvp_campaign.has_value()});
  // The places follow the list only while it grows; the loaded list may be another of the same length.
  state.pvp_player_places = {};

  if (snapshot.is_complete) {
    copy_value(static_cast<UnsentState&>(state), static_cast<const UnsentState&>(snapshot));
    restore_skill_builds(battle_, snapshot.saved_skill_builds.entries());
  } else {
    complete_received_state(battle_);
    if (snapshot.pvp_campaign) restore_skill_builds(battle_, snapshot.pvp_campaign->skill_builds);
  }
  // Mostly the snapshot holds them already, and a copy of each would only replace its equal.
  for (const auto& [id, pattern] : battle_.bullet_patterns) {
    const BulletPatternDef* held = state.bullets.pattern_defs.find(id);
    if (!held || !(*held == pattern)) state.bullets.register_patterns({&pattern, 1});
  }
  state.projections.restore_roster(battle_.roster);
}

}  // namespace game::simulation
