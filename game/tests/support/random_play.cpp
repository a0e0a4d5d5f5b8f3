#include "game/tests/support/random_play.hpp"

#include <stdexcept>

#include "game/src/types/sim_state_json.hpp"

namespace game::test {
namespace {

constexpr std::uint32_t kDeepestRollback = 12;
constexpr std::uint64_t kRefillInterval = 500;

// Shows the two texts around their first difference.
std::string difference(const GameSimulationState& expected, const GameSimulationState& actual) {
  constexpr std::size_t kContext = 150;
  const std::string a = state_text(expected);
  const std::string b = state_text(actual);
  if (a == b) return "a member that lives in memory only, or an event";
  const auto at = static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
  const std::size_t from = saturating_sub(at, kContext);
  return "\n  expected: " + a.substr(from, 2 * kContext) + "\n    actual: " + b.substr(from, 2 * kContext);
}

}  // namespace

void Masher::steer(InputSnapshot& input, const Battle& battle) {
  const Point own = proj_pos(battle, input.player_id);
  const std::optional<Target> foe = nearest_opposing(battle, input.player_id, own, kAnyRange);
  const Point goal = foe && !one_in(10) ? foe->at : Point{between(0.0, 600.0), between(0.0, 500.0)};
  input.aim_x = goal.x;
  input.aim_y = goal.y;
  if (!one_in(10)) return;
  const bool walks = distance(own, goal) > 70.0 ? !one_in(3) : one_in(5);
  const Point heading = point_along({}, angle_to(own, goal), walks ? 1.0 : 0.0);
  input.move_x = heading.x;
  input.move_y = heading.y;
}

void Masher::mash(InputSnapshot& input) {
  if (one_in(input.space_held ? 25 : 45)) {
    input.space_held = !input.space_held;
    input.space_pressed = input.space_held;
    input.space_released = !input.space_held;
  }
  if (one_in(input.shift_held ? 30 : 70)) input.shift_held = !input.shift_held;
  if (one_in(35)) input.charge_held = false;
  if (one_in(input.charge_held ? 40 : 5)) {  // a new press would cut most holds short
    input.attack_button = static_cast<std::uint8_t>(rng_.next_u32() % 3);
    input.charge_held = !one_in(3);
  }
  if (one_in(90)) input.special_slot = static_cast<SpecialSlot>(rng_.next_u32() % 3);
  input.super_activate = one_in(110);
  input.tab_pressed = one_in(150);
  input.taunt = one_in(300);
}

std::vector<InputSnapshot> Masher::inputs(const Battle& battle) {
  std::vector<InputSnapshot> inputs;
  for (const Tavrin& unit : battle.roster) {
    InputSnapshot& input = previous_[unit.id];
    input = {.frame_number = battle.state.frame_number,
             .player_id = unit.id,
             .move_x = input.move_x,
             .move_y = input.move_y,
             .shift_held = input.shift_held,
             .space_held = input.space_held,
             .charge_held = input.charge_held};
    steer(input, battle);
    mash(input);
    inputs.push_back(input);
  }
  return inputs;
}

void add_requests(const Battle& battle, InputSnapshot& input, SeededRng& rng) {
  const auto any_of = [&](const auto& list) { return list[rng.next_u32() % list.size()]; };
  const std::string room_id = any_of(battle.campaign().domination->rooms).room_id;
  const std::vector<std::string> offers{
      "medkit", "stim", "ammo", "mags", "breach", "garrison", "skill:maid_a_conn_1", "skill:maid_b_conn_1"};
  if (!battle.campaign().buy_channels.contains(input.player_id)) input.buy_item = any_of(offers);
  input.buy_cancel = rng.next_u32() % 400 == 0;
  input.respawn_room = room_id;
  if (rng.next_u32() % 100 == 0) {
    const std::array<AiOrder, 4> orders{order::Push{room_id}, order::Defend{room_id}, order::Stall{},
                                        order::Attack{any_of(battle.unit_teams.keys())}};
    input.order_cmd = {any_of(battle.unit_teams.keys()), any_of(orders)};
  }
}

std::vector<InputSnapshot> Masher::inputs_with_requests(const Battle& battle) {
  std::vector<InputSnapshot> mashed = inputs(battle);
  for (InputSnapshot& input : mashed) {
    if (battle.campaign_mode && one_in(20)) add_requests(battle, input, rng_);
  }
  return mashed;
}

void keep_fight_going(Battle& battle) {
  const bool refills = battle.state.frame_number % kRefillInterval == 0;
  for (auto&& [id, body] : battle.state.projections.projections) {
    if (!body.is_deployed && battle.campaign_mode) continue;  // a campaign has respawns of its own
    if (!body.is_deployed) battle.state.battle_ended = false;
    body.is_deployed = true;
    if (body.hp < 0.45 * body.max_hp) body.hp = body.max_hp;
    if (!refills) continue;
    body.ether = body.max_ether;
    debug_fill_meters(battle, id);
  }
}

testing::AssertionResult rolls_back_exactly(Play& play, const RollbackCheck& check) {
  SeededRng rng{check.seed};
  const auto mash = [&](Masher& masher, const GameSimulation& sim) {
    std::vector<InputSnapshot> inputs = masher.inputs(sim.battle());
    for (InputSnapshot& input : inputs) {
      if (check.amend_input) check.amend_input(sim.battle(), input, rng);
    }
    return inputs;
  };
  const auto tick = [&](GameSimulation& sim, const std::vector<InputSnapshot>& inputs) {
    if (check.before_tick) check.before_tick(sim.battle());
    sim.tick(inputs);
  };

  GameSimulation& straight = play.sim();
  GameSimulation replayed = straight;
  Masher players(check.seed);
  Masher mispredicted(~check.seed);
  GameSimulationState slot;
  for (int i = 0; i < check.ticks; ++i) {
    if (rng.next_u32() % 6 == 0) {
      replayed.save_state(slot);
      for (std::uint32_t ahead = 1 + rng.next_u32() % kDeepestRollback; ahead > 0; --ahead)
        tick(replayed, mash(mispredicted, replayed));
      replayed.load_state(slot);
    }
    const std::vector<InputSnapshot> inputs = mash(players, straight);
    tick(straight, inputs);
    tick(replayed, inputs);

    // Equality overlooks the order of maps, which the texts show; they are dear, so they are compared less often.
    const bool compares_order = i % 16 == 0 || i + 1 == check.ticks;
    if (straight.state() != replayed.state() || straight.tick_result() != replayed.tick_result() ||
        straight.battle().unit_configs != replayed.battle().unit_configs ||
        (compares_order && state_text(straight.state()) != state_text(replayed.state()))) {
      return testing::AssertionFailure() << "tick " << i << " differs in "
                                         << difference(straight.state(), replayed.state());
    }
  }
  return testing::AssertionSuccess();
}

std::string state_text(const GameSimulationState& state) { return json::write(state); }

GameSimulationState received_state(std::string_view text) {
  auto state = json::read<GameSimulationState>(text, json::Origin::Inbound);
  if (!state) throw std::invalid_argument(state.error().message);
  return std::move(*state);
}

testing::AssertionResult survives_json(const GameSimulationState& state) {
  const std::string text = state_text(state);
  const auto read = json::read<GameSimulationState>(text, json::Origin::Inbound);
  if (!read) return testing::AssertionFailure() << read.error().message << " in " << text;
  if (state_text(*read) != text) return testing::AssertionFailure() << difference(state, *read);
  return testing::AssertionSuccess();
}

}  // namespace game::test
