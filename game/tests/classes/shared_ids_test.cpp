// A fighter may carry a unit's id. A move that strikes such a fighter staggers the fighter, and leaves the unit with
// the same id alone.
#include <functional>

#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/star/star.hpp"
#include "game/tests/classes/second_player.hpp"

namespace game::test {
namespace {

// Out of reach of every move below: the mover stands at (400, 250) and aims west along y = 250.
constexpr Point kUnitAway{400.0, 450.0};

struct SharedIdStrike {
  const char* move;
  UnitClass mover;
  Point fighter_at;
  std::function<void(Play&)> start;
  // At the end of the tick that strikes. A tick's timers and inputs come before it counts the fighters' timers down
  // by 16; most of the combat step's own moves come after.
  double fighter_stagger_ms;
};

TEST(SharedIds, AStrikeStaggersTheFighterAndNotTheUnitThatSharesItsId) {
  const Point west{100.0, 250.0};  // on her line of fire
  const SharedIdStrike cases[] = {
      {"Panty Flash",
       UnitClass::Witch,
       {400.0, 150.0},
       [](Play& play) { play.state().witch_panty_flash.insert(kP2, {.x = 400.0, .y = 250.0}); },
       900.0},
      {"Neck Scissor", UnitClass::Dictator, {250.0, 250.0}, [](Play& play) { play.press(kP2, SpecialC); }, 900.0},
      {"Coil Snare",
       UnitClass::Dictator,
       {330.0, 250.0},
       [](Play& play) {
         play.state().dictator_whip_form.insert(kP2, true);
         add_dictator_bloodlust(play.battle(), kP2, 100.0);
         play.hold(kP2, SpecialB).run().release(kP2, SpecialB);
       },
       550.0 - 16.0},
      {"Blood Pull, held",
       UnitClass::Vampire,
       {330.0, 250.0},
       [](Play& play) { play.hold(kP2, SpecialB); },
       300.0 - 16.0},
      {"Elbow Dash", UnitClass::Vampire, {330.0, 250.0}, [](Play& play) { play.press(kP2, SpecialC); }, 150.0},
      // Her knife lands 260 west of her, and the recall strikes within 50 of it.
      {"agent's recall",
       UnitClass::Agent,
       {140.0, 290.0},
       [](Play& play) { play.press(kP2, SpecialA).run(40).press(kP2, SpecialA); },
       400.0 - 16.0},
      {"assassin's recall",
       UnitClass::Assassin,
       {140.0, 290.0},
       [](Play& play) { play.press(kP2, SpecialA).run(30).press(kP2, SpecialA); },
       400.0 - 16.0},
      {"Karakusa", UnitClass::Fighter, {430.0, 250.0}, [](Play& play) { play.press(kP2, SpecialC); }, 1000.0 - 16.0},
      {"Judgment Fire", UnitClass::Heiress, west, [](Play& play) { play.press(kP2, SpecialA); }, 250.0 - 16.0},
      {"Piercing Shot", UnitClass::Heiress, west, [](Play& play) { play.press(kP2, SpecialC); }, 300.0 - 16.0},
      {"eye beam", UnitClass::Heiress, west,
       [](Play& play) {
         play.body(kP2).super_meter = 100.0;
         play.state().heiress_eye_beam.insert(kP2, {.angle = kPi, .next_volley_ms = 1e9});
       },
       120.0},
      {"volley", UnitClass::Heiress, west,
       [](Play& play) { play.battle().schedule(HeiressVolleyFire{kP2, 0.0, 250.0, 0.0}, 0.0); }, 200.0 - 16.0},
      {"rail beam", UnitClass::Star, west,
       [](Play& play) {
         star_add_railgun_charge(play.battle(), kP2, 100.0);
         play.hold(kP2, Trigger);
       },
       320.0 - 16.0},
  };
  for (const SharedIdStrike& c : cases) {
    SCOPED_TRACE(c.move);
    Play play = facing_striker(c.mover).place(kP1, kUnitAway).add_fighter(dummy_def(kP1), c.fighter_at);
    c.start(play);
    play.run_until([&] { return play.fighter(kP1).stagger_timer > 0.0 || play.timers(kP1).stagger_timer > 0.0; }, 100);
    EXPECT_EQ(play.fighter(kP1).stagger_timer, c.fighter_stagger_ms);
    EXPECT_EQ(play.timers(kP1).stagger_timer, 0.0);
  }
}

}  // namespace
}  // namespace game::test
