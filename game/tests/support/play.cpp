#include "game/tests/support/play.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/src/systems/weapon_tables.hpp"

namespace game::test {
namespace {

constexpr Point kWest{200.0, 250.0};
constexpr Point kEast{400.0, 250.0};

WeaponLoadout loadout_of(UnitClass unit_class) {
  using Melee = MeleeWeaponType;
  using Ranged = RangedWeaponType;
  const auto armed = [](Melee blade, Ranged gun) { return WeaponLoadout{melee_weapon(blade), ranged_weapon(gun)}; };
  switch (unit_class) {
    case UnitClass::Operator: return armed(Melee::Katana, Ranged::Smg);
    case UnitClass::Fighter: return {melee_weapon(Melee::Fists), std::nullopt};
    case UnitClass::Dictator: return armed(Melee::Katana, Ranged::Ak);
    case UnitClass::Witch: return armed(Melee::Chainsaw, Ranged::Revolver);
    case UnitClass::Vampire: return armed(Melee::Claws, Ranged::BloodDonut);
    case UnitClass::Heiress: return armed(Melee::Saber, Ranged::Sniper);
    case UnitClass::Star: return armed(Melee::Greatsword, Ranged::Railgun);
    case UnitClass::Assassin:
    case UnitClass::Agent: return armed(Melee::Knife, Ranged::Pistol);
    default: return armed(Melee::Sword, Ranged::Pistol);
  }
}

template <class Thing>
Thing& found(Thing* thing, const std::string& id) {
  if (!thing) throw std::out_of_range("the battle has no " + id);
  return *thing;
}

void apply_going_down(InputSnapshot& input, Key key) {
  if (key == MeleeA || key == SpecialA) input.attack_button = kAttackButtonA;
  if (key == MeleeB || key == SpecialB) input.attack_button = kAttackButtonB;
  if (key == MeleeC || key == SpecialC) input.attack_button = kAttackButtonC;
  input.space_pressed |= key == Guard;
  input.super_activate |= key == Super || key == Form;
  input.taunt |= key == Taunt;
  input.tab_pressed |= key == SwitchUnit;
}

void apply_being_down(InputSnapshot& input, Key key) {
  input.charge_held |= key <= SpecialC;
  input.space_held |= (key >= SpecialA && key <= Guard) || key == Form;
  input.shift_held |= key == Trigger;
}

}  // namespace

BattleUnitConfig unit_config(const std::string& id, UnitClass unit_class) {
  return {
      .id = id, .name = id, .unit_class = unit_class, .hp = base_max_hp(unit_class), .loadout = loadout_of(unit_class)};
}

FighterDef dummy_def(const std::string& id) {
  return {.id = id,
          .name = "Training Dummy",
          .hp = 500.0,
          .melee_stats = {.damage = 12.0,
                          .range = 60.0,
                          .arc_width = kPi / 4.0,
                          .swing_duration = 250.0,
                          .cooldown = 500.0,
                          .knockback = 12.0},
          .fire_rate = 100000.0,
          .preferred_range = 60.0,
          .melee_threshold = 60.0,
          .is_stationary = true};
}

FighterDef brawler_def(const std::string& id) {
  return {.id = id,
          .name = "Brawler",
          .hp = 100.0,
          .speed = 120.0,
          .melee_stats = {.damage = 10.0,
                          .range = 55.0,
                          .arc_width = kPi / 3.0,
                          .swing_duration = 200.0,
                          .cooldown = 700.0,
                          .knockback = 10.0},
          .fire_rate = 1500.0,
          .preferred_range = 45.0,
          .melee_threshold = 55.0,
          .dodge_skill = 0.3,
          .aggression = 0.8};
}

BulletPatternDef ring_pattern() {
  return {.id = "ring",
          .name = "Ring",
          .bullet_count = 8,
          .bullet_speed = 150.0,
          .bullet_radius = 4.0,
          .spread_angle = kTau,
          .fire_rate = 300.0,
          .duration = 900.0};
}

Play::Play(std::int32_t seed) : sim_({.rng_seed = seed}, {{ring_pattern().id, ring_pattern()}}) {
  state().pre_round_countdown = 0;
  sim_.load_state(sim_.save_state());  // only a load registers patterns
}

Play Play::practice(UnitClass unit_class, std::int32_t seed) {
  return Play(seed).join(kP1, unit_class, kWest).add_fighter(dummy_def(), kEast);
}

Play Play::duel(UnitClass first, UnitClass second, std::int32_t seed) {
  return Play(seed).join(kP1, first, kWest).join(kP2, second, kEast).make_pvp();
}

Play& Play::join(const BattleUnitConfig& config, Point at) {
  deploy_unit(battle(), create_tavrin(config.id, config.name, config.unit_class), config, at);
  controllers_.insert(config.id, {.next = {.player_id = config.id}});
  return *this;
}

Play& Play::add_fighter(const FighterDef& def, Point at) {
  add_enemies(battle(), {&def, 1}, {&at, 1});
  return *this;
}

Play& Play::make_pvp() {
  state().pvp_player_ids = controllers_.keys();
  return *this;
}

Play& Play::place(const std::string& id, Point at) {
  if (find_body(battle(), id)) {
    state().projections.move_projection(id, at.x, at.y);
  } else {
    fighter(id).move_to(at);
  }
  return *this;
}

Play& Play::fill_meters(const std::string& id) {
  debug_fill_meters(battle(), id);
  body(id).ether = body(id).max_ether;
  return *this;
}

Play& Play::give_nodes(const std::string& id, const std::vector<std::string>& node_ids) {
  SkillBuild build = skill_tree::default_build();
  for (const std::string& node_id : node_ids)
    build.purchased_nodes.emplace_back(found(skill_tree::get_node(node_id), node_id).id);
  set_unit_skill_build(battle(), id, std::move(build));
  return *this;
}

Play& Play::press(const std::string& id, Key key) {
  found(controllers_.find(id), id).pressed.insert(key);
  return *this;
}

Play& Play::hold(const std::string& id, Key key) {
  found(controllers_.find(id), id).held.insert(key);
  return press(id, key);
}

Play& Play::release(const std::string& id, Key key) {
  found(controllers_.find(id), id).held.erase(key);
  return *this;
}

Play& Play::move(const std::string& id, double dx, double dy) {
  next_input(id).move_x = dx;
  next_input(id).move_y = dy;
  return *this;
}

Play& Play::aim(const std::string& id, Point at) {
  found(controllers_.find(id), id).aim = at;
  return *this;
}

InputSnapshot& Play::next_input(const std::string& id) { return found(controllers_.find(id), id).next; }

InputSnapshot Play::take_input(Controller& controller) {
  InputSnapshot input = controller.next;
  controller.next = {.player_id = input.player_id, .move_x = input.move_x, .move_y = input.move_y};
  input.frame_number = state().frame_number;

  const Point own = proj_pos(battle(), input.player_id);
  const std::optional<Target> foe = nearest_opposing(battle(), input.player_id, own, kAnyRange);
  const Point aim = controller.aim.value_or(foe ? foe->at : Point{own.x + 100.0, own.y});
  input.aim_x = aim.x;
  input.aim_y = aim.y;

  for (const Key key : std::exchange(controller.pressed, {})) {
    apply_going_down(input, key);
    apply_being_down(input, key);
  }
  for (const Key key : controller.held) apply_being_down(input, key);
  input.space_released |= std::exchange(controller.space_was_down, input.space_held) && !input.space_held;
  return input;
}

void Play::record_events() {
  const SimTickResult& tick = sim_.tick_result();
  const auto append = [&](auto... lists) {
    ((events_.*lists).insert((events_.*lists).end(), (tick.*lists).begin(), (tick.*lists).end()), ...);
  };
  using R = SimTickResult;
  append(&R::melee_hits, &R::explosions, &R::parry_flashes, &R::block_effects, &R::damage_numbers,
         &R::super_activations, &R::directional_impacts, &R::graze_flashes, &R::special_flashes, &R::combo_techs,
         &R::deaths);
  if (tick.battle_result) events_.battle_result = tick.battle_result;
  events_.match_over |= tick.match_over;
}

Play& Play::run(int ticks) {
  for (int tick = 0; tick < ticks; ++tick) {
    std::vector<InputSnapshot> inputs;
    for (auto&& [id, controller] : controllers_) inputs.push_back(take_input(controller));
    sim_.tick(inputs);
    record_events();
  }
  return *this;
}

int Play::run_until(const std::function<bool()>& done, int limit) {
  int ticks = 0;
  for (; ticks < limit && !done(); ++ticks) run();
  EXPECT_TRUE(done()) << "still waiting after " << limit << " ticks";
  return ticks;
}

ProjectionState& Play::body(const std::string& id) { return found(find_body(battle(), id), id); }

CombatState& Play::timers(const std::string& id) { return found(state().projections.combat_states.find(id), id); }

Fighter& Play::fighter(const std::string& id) {
  std::vector<Fighter>& fighters = state().enemies.fighters;
  const auto match = std::ranges::find(fighters, id, &Fighter::id);
  return found(match == fighters.end() ? nullptr : &*match, id);
}

double Play::hp(const std::string& id) { return find_body(battle(), id) ? body(id).hp : fighter(id).hp; }

double Play::hp_lost(const std::string& id) {
  return (find_body(battle(), id) ? body(id).max_hp : fighter(id).max_hp) - hp(id);
}

Point Play::position(const std::string& id) {
  return find_body(battle(), id) ? position_of(body(id)) : fighter(id).position();
}

Play& Play::forget_events() {
  events_ = {};
  return *this;
}

std::vector<std::string> Play::flashes() const {
  std::vector<std::string> texts;
  for (const SpecialFlashEvent& flash : events_.special_flashes) texts.push_back(flash.move_name);
  return texts;
}

bool Play::flashed(std::string_view text) const {
  return std::ranges::count(events_.special_flashes, text, &SpecialFlashEvent::move_name) > 0;
}

std::vector<double> Play::damage_numbers() const {
  std::vector<double> amounts;
  for (const DamageNumberEvent& number : events_.damage_numbers) amounts.push_back(number.amount);
  return amounts;
}

}  // namespace game::test
