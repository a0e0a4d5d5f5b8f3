#include <gmock/gmock.h>

#include <cstdlib>
#include <type_traits>
#include <utility>

#include "game/src/simulation/modes.hpp"
#include "game/tests/support/counted_new.hpp"
#include "game/tests/support/random_play.hpp"
#include "game/tests/support/small_campaign.hpp"

namespace game::test {
namespace {

GameSimulationState sent(Play& play) { return received_state(state_text(play.sim().save_state())); }

TEST(Snapshot, InMemoryItBringsBackWhatTheWireLeavesOut) {
  Play play = Play::practice(UnitClass::Operator);
  play.state().combo.tech_windows[kP1] = {.distinct = 3, .until = 1000};
  const GameSimulationState before = play.state();
  const GameSimulationState snapshot = play.sim().save_state();
  EXPECT_FALSE(snapshot.pvp_campaign);

  play.press(kP1, Guard).run();
  play.battle().unit_configs[kP1].skill_build = skill_tree::default_build();
  play.state().dummy_hits[kDummy] = {16, 1};
  play.state().wave_timer_ms = 16;
  play.sim().load_state(snapshot);
  EXPECT_TRUE(play.state() == before);
  EXPECT_EQ(get_unit_skill_build(play.battle(), kP1), nullptr) << "a first purchase is rolled back too";
}

TEST(Snapshot, FromTheWireItIsCompletedFromTheBattlesOwnSetUp) {
  Play play = Play::practice(UnitClass::Witch);
  play.state().combat_ai.pack_roles = {{"a", PackRole::Pressure}, {"b", PackRole::Flank}, {"a", PackRole::Flank}};
  const GameSimulationState received = sent(play);
  play.give_nodes(kP1, {}).state().combo.tech_windows[kP1] = {};

  play.sim().load_state(received);
  EXPECT_TRUE(play.state().combo.tech_windows.contains(kP1));
  EXPECT_TRUE(play.battle().campaign().skill_builds.contains(kP1));
  EXPECT_EQ(play.state().projections.get_unit_class(kP1), UnitClass::Witch);
  EXPECT_TRUE(play.state().bullets.pattern_defs.contains("ring"));
  EXPECT_THAT(play.state().combat_ai.pack_roles,
              testing::ElementsAre(std::pair{"a", PackRole::Flank}, std::pair{"b", PackRole::Flank}));
  EXPECT_TRUE(play.sim().save_state().is_complete);
}

TEST(Snapshot, NeverSwitchesAModeOnOrOff) {
  Play plain = Play::practice(UnitClass::Witch);
  Play campaign = plain;
  set_dungeon_mode(campaign.battle(), {.rooms = {{.id = "hall"}}});
  campaign.give_nodes(kP1, {}).battle().campaign_mode = true;
  const GameSimulationState plain_state = sent(plain);

  plain.sim().load_state(sent(campaign));
  EXPECT_FALSE(plain.state().dungeon);
  EXPECT_FALSE(plain.sim().save_state().pvp_campaign);
  EXPECT_NE(get_unit_skill_build(plain.battle(), kP1), nullptr) << "the campaign's builds are taken all the same";

  campaign.sim().load_state(plain_state);
  EXPECT_TRUE(campaign.state().dungeon);
  EXPECT_TRUE(campaign.sim().save_state().pvp_campaign.value().skill_builds.contains(kP1));
}

// A fight a while in, every unit with a build: the builds and the campaign part are what a copy costs most.
Play fought_a_while(Play play) {
  for (const Tavrin& unit : play.battle().roster) play.give_nodes(unit.id, {});
  Masher masher(7);
  for (int tick = 0; tick < 90; ++tick) {
    keep_fight_going(play.battle());
    play.sim().tick(masher.inputs(play.battle()));
  }
  return play;
}

TEST(Snapshot, ASaveIntoAUsedSlotAllocatesNothingAndALoadAlmostNothing) {
  Play four = Play::duel(UnitClass::Operator, UnitClass::Witch);
  four.join("p3", UnitClass::Dictator, {300, 150}).join("p4", UnitClass::Vampire, {300, 350}).make_pvp();
  for (Play play : {fought_a_while(four), fought_a_while(late_campaign_brawl())}) {
    SCOPED_TRACE(play.battle().campaign_mode ? "campaign" : "four players");
    GameSimulationState slot;
    play.sim().save_state(slot);
    const std::uint64_t before_save = allocations();
    play.sim().save_state(slot);
    EXPECT_EQ(allocations() - before_save, 0U);

    const std::uint64_t before_load = allocations();
    play.sim().load_state(slot);
    EXPECT_LE(allocations() - before_load, 2U);
    EXPECT_TRUE(play.sim().save_state() == slot);
  }
}

// Saves of a battle share its builds while they stay the same, so a change made any way between two saves must reach
// the second one and leave the first as it was.
TEST(Snapshot, ABuildChangedBetweenSavesIsInTheNextAndNotInTheEarlier) {
  const auto bought = [](Battle& battle) {
    SkillBuild build = *get_unit_skill_build(battle, kP1);
    build.purchased_nodes.emplace_back("a node bought between the saves");
    set_unit_skill_build(battle, kP1, std::move(build));
  };
  const auto retyped = [](Battle& battle) {
    std::string& augment = battle.unit_configs[kP1].skill_build->slotted.ranged.value();
    augment.back() = augment.back() == 'x' ? 'y' : 'x';  // the same length, the same place in memory
  };
  const auto first_node_retyped = [](Battle& battle) {
    battle.unit_configs[kP1].skill_build->purchased_nodes.front().front() = '#';
  };
  const auto unslotted = [](Battle& battle) { battle.unit_configs[kP1].skill_build->slotted.super.reset(); };
  const auto dropped = [](Battle& battle) { set_unit_skill_build(battle, kP1, std::nullopt); };
  const std::pair<const char*, void (*)(Battle&)> changes[] = {{"bought", bought},
                                                               {"an augment retyped", retyped},
                                                               {"a node retyped", first_node_retyped},
                                                               {"unslotted", unslotted},
                                                               {"dropped", dropped}};

  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    Play play = Play::duel(UnitClass::Operator, UnitClass::Witch);
    play.give_nodes(kP1, {}).give_nodes(kP2, {});
    const std::optional<SkillBuild> before = play.battle().unit_configs[kP1].skill_build;
    GameSimulationState earlier;
    GameSimulationState later;
    play.sim().save_state(earlier);
    play.sim().save_state(later);
    change(play.battle());
    const std::optional<SkillBuild> after = play.battle().unit_configs[kP1].skill_build;
    ASSERT_NE(before, after);
    play.sim().save_state(later);

    EXPECT_FALSE(earlier == later);
    play.sim().load_state(earlier);
    EXPECT_EQ(play.battle().unit_configs[kP1].skill_build, before);
    play.sim().load_state(later);
    EXPECT_EQ(play.battle().unit_configs[kP1].skill_build, after);
    EXPECT_EQ(play.battle().unit_configs[kP2].skill_build, skill_tree::default_build()) << "the other unit's stays";
    EXPECT_TRUE(play.sim().save_state() == later);
  }
}

// Rounds that differ from one slot to the next in number, in the lengths of their ids and in which members they hold.
std::vector<FriendlyProjectile> rounds(int count, std::string_view owner, bool dressed) {
  std::vector<FriendlyProjectile> made;
  for (int i = 0; i < count; ++i) {
    FriendlyProjectile& round = made.emplace_back(friendly_projectile(owner, {10.0 * i, 5.0}, 20.0, i, 3.0, 3.0));
    if (!dressed) continue;
    round.kind = i % 2 == 0 ? "semtex" : "a kind whose name is well past a short text";
    round.stuck_to_id = kP2;
    round.hit_ids = {kP2, std::string(40, 'h'), "d"};
    round.dot_damage = 1.5;
  }
  return made;
}

const UnsentState& unsent(const GameSimulationState& state) { return state; }

TEST(Snapshot, ASlotThatHeldAnotherBattleHoldsExactlyTheOneSavedOrLoadedAfter) {
  Play plain = Play::duel(UnitClass::Operator, UnitClass::Witch);
  Play dressed = plain;
  plain.state().friendly_projectiles = rounds(3, kP1, false);
  dressed.state().friendly_projectiles = rounds(5, "an owner id longer than any short text", true);
  dressed.battle().unit_configs[kP1].skill_build = skill_tree::default_build();
  dressed.state().unit_fire_timers[kP1] = 40.0;
  dressed.state().unit_fire_timers["a fire timer of a long-named unit"] = 80.0;
  plain.state().unit_fire_timers[kP2] = 10.0;
  // What the wire leaves out is copied as well: waves still to come and blasts still to show.
  dressed.state().pending_waves = {{FighterDef{.id = "a fighter of a wave still to come", .hp = 50.0}}, {}};
  dressed.state().pending_breach_blasts = {{.x = 1.0, .y = 2.0, .radius = 3.0}};

  for (auto [from, into] : {std::pair{&plain, &dressed}, std::pair{&dressed, &plain}}) {
    SCOPED_TRACE(from == &plain ? "the smaller after the larger" : "the larger after the smaller");
    const GameSimulationState wanted = from->sim().save_state();
    GameSimulationState slot;
    into->sim().save_state(slot);
    from->sim().save_state(slot);
    EXPECT_TRUE(slot == wanted);
    EXPECT_EQ(state_text(slot), state_text(wanted)) << "the maps keep their order";
    EXPECT_TRUE(unsent(slot) == unsent(from->state())) << "what the wire leaves out";

    Play live = *into;
    live.sim().load_state(wanted);
    EXPECT_TRUE(live.sim().save_state() == wanted);
    EXPECT_EQ(state_text(live.state()), state_text(from->state()));
    EXPECT_TRUE(unsent(live.state()) == unsent(from->state()));
  }
}

// Swings, guards, the dungeon, the arena's walls and the campaign part are copied member by member into whatever the
// slot held: a duel, or the same campaign at another moment, with other guards and swings in other places.
TEST(Snapshot, ACampaignSavedOrLoadedOverAnotherMomentIsExactlyThatMoment) {
  Play early = fought_a_while(late_campaign_brawl());
  Play late = early;
  late.run(3);
  for (Play* moment : {&early, &late}) {
    ASSERT_FALSE(moment->state().melee.attacks.empty());
    ASSERT_FALSE(moment->state().enemies.fighters.empty());
  }
  Play duel = fought_a_while(Play::duel(UnitClass::Operator, UnitClass::Witch));

  const struct {
    const char* name;
    Play& from;
    Play& into;
  } cases[] = {
      {"the late moment over the early one", late, early},
      {"the early moment over the late one", early, late},
      {"the campaign over a duel", late, duel},
      {"a duel over the campaign", duel, late},
  };
  for (const auto& [name, from, into] : cases) {
    SCOPED_TRACE(name);
    const GameSimulationState wanted = from.sim().save_state();
    GameSimulationState slot = into.sim().save_state();
    from.sim().save_state(slot);
    EXPECT_TRUE(slot == wanted);
    EXPECT_EQ(state_text(slot), state_text(wanted));
  }
  for (const auto& [from, into] : {std::pair{&late, &early}, std::pair{&early, &late}}) {
    Play live = *into;
    live.sim().load_state(from->sim().save_state());
    EXPECT_EQ(state_text(live.state()), state_text(from->state()));
  }
}

// Converts to the type of any member, so that a record takes as many of them in braces as it has members.
struct AnyMember {
  template <class T>
  operator T() const {
    std::abort();  // only named in the braces, never called
  }
};

template <class Record, std::size_t... At>
constexpr bool takes_initialisers(std::index_sequence<At...> /*count*/) {
  return requires { Record{(static_cast<void>(At), AnyMember{})...}; };
}

// How many members the record has, a base counting as one: the most initialisers that its braces take.
template <class Record, std::size_t kFewer = 0>
constexpr std::size_t members_of() {
  static_assert(std::is_aggregate_v<Record>, "count the members of a record without constructors");
  if constexpr (takes_initialisers<Record>(std::make_index_sequence<kFewer + 1>{})) {
    return members_of<Record, kFewer + 1>();
  } else {
    return kFewer;
  }
}

// Counts the members that the state's table lists, and how often each byte of the state lies in one of them.
struct ListedMembers {
  const GameSimulationState& state;
  std::vector<int> times_covered = std::vector<int>(sizeof(GameSimulationState));
  std::size_t count = 0;

  void mark(const void* member, std::size_t size) {
    ++count;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(member) - reinterpret_cast<const char*>(&state));
    for (std::size_t i = at; i < at + size; ++i) ++times_covered.at(i);
  }
  template <class Member>
  void listed(Member GameSimulationState::* member) {
    mark(&(state.*member), sizeof(Member));
  }
  void record(std::string_view /*name*/) {}
  void keep_map_order() {}
  void required(std::string_view /*key*/, auto member, auto... /*rules*/) { listed(member); }
  void optional(std::string_view /*key*/, auto member, auto... /*rules*/) { listed(member); }
  void optional_slot(std::string_view /*key*/, auto member, auto... /*rules*/) { listed(member); }
  void defaulted(std::string_view /*key*/, auto member, auto... /*rules*/) { listed(member); }
};

// A save assigns the members that the state's table lists, what the wire leaves out as a whole, and the two members
// kept in memory only by name. They must be every member of the state, each once, so that a member added to the state
// but to none of them fails here, whatever its type and whether or not it has an initialiser, rather than go missing
// from snapshots.
TEST(Snapshot, EveryMemberOfTheStateIsOneThatASaveCopies) {
  using State = GameSimulationState;
  const State state{};
  ListedMembers listed{state};
  State::describe(listed);
  listed.mark(static_cast<const UnsentState*>(&state), sizeof(UnsentState));
  listed.listed(&State::saved_skill_builds);
  listed.listed(&State::pvp_player_places);

  EXPECT_EQ(listed.count, members_of<State>()) << "members of the state that a save does not copy";
  EXPECT_THAT(listed.times_covered, testing::Each(testing::Le(1))) << "a member named twice";
}

// Every member of a busy campaign round, sent or not, comes back from a save and a load into the battle of a later
// moment.
TEST(Snapshot, ALoadBringsBackEveryMemberOfTheStateSaved) {
  Play saved = fought_a_while(late_campaign_brawl());
  saved.state().pending_waves = {{FighterDef{.id = "a fighter of a wave still to come", .hp = 50.0}}};
  saved.state().dummy_hits["guard"] = {.last_hit_ms = 16.0, .count = 2};
  saved.state().wave_timer_ms = 48.0;
  saved.state().heart_bleed_this_tick[kP1] = 3.0;
  saved.state().pending_breach_blasts = {{.x = 1.0, .y = 2.0, .radius = 3.0}};
  saved.state().pending_purchase_flashes = {{.x = 4.0, .y = 5.0}};
  saved.state().combo.tech_windows[kP1] = {.distinct = 3, .until = 1000};
  const GameSimulationState snapshot = saved.sim().save_state();

  Play live = saved;
  live.run(40);
  live.state().pending_waves.clear();
  live.state().dummy_hits.clear();
  live.state().wave_timer_ms = 0.0;
  live.state().heart_bleed_this_tick.clear();
  live.state().pending_breach_blasts.clear();
  live.state().pending_purchase_flashes.clear();
  live.state().combo.tech_windows.clear();
  live.sim().load_state(snapshot);
  EXPECT_TRUE(live.state() == saved.state());
  EXPECT_EQ(state_text(live.state()), state_text(saved.state()));
}

TEST(Snapshot, AReceivedRayFindsItsMoveByIdOrIsDropped) {
  Play play = Play::practice(UnitClass::Operator);
  for (const char* id : {"witch_A", "operator_B", "support_A", ""}) {
    play.state().active_ray_specials.push_back({.unit_id = kP1, .def_id = id});
  }
  play.sim().load_state(sent(play));
  ASSERT_EQ(play.state().active_ray_specials.size(), 1U);
  EXPECT_EQ(play.state().active_ray_specials[0].def.value().id, "operator_B");
}

}  // namespace
}  // namespace game::test
