#include "game/tests/support/sample_battles.hpp"

#include "game/src/systems/special_skills.hpp"
#include "game/tests/support/small_campaign.hpp"

namespace game::test {

Play& add_hazards(Play& play) {
  for (const double y : {100.0, 400.0}) {
    FighterDef def = brawler_def("thug" + std::to_string(static_cast<int>(y)));
    def.role = FighterRole::Hybrid;
    def.hp = 2000;
    def.patterns = {ring_pattern().id};
    play.add_fighter(def, {500, y});
  }
  setup_arena(
      play.battle(), {{.x = 280, .y = 60, .width = 40, .height = 80}},
      {{.x = 100, .y = 400, .width = 30, .height = 30, .patrol_path = {{100, 400}, {300, 420}}, .patrol_speed = 80}},
      600, 500);
  return play;
}

void give_every_skill(Play& play, const std::string& id) {
  std::vector<std::string> nodes;
  for (const SkillNodeDef& node : skill_tree::tree_for_class(*class_of(play.battle(), id)).nodes)
    nodes.emplace_back(node.id);
  play.give_nodes(id, nodes);
  for (const SpecialSlot slot : json::enum_values<SpecialSlot>()) {
    for (const SpecialSkill* skill : special_skills::skills_for_slot(*class_of(play.battle(), id), slot)) {
      play.state().unit_special_skills[id].emplace_back(skill->id);
    }
  }
}

std::vector<Play> sample_battles() {
  constexpr auto kClasses = json::enum_values<UnitClass>();
  constexpr auto kDummyModes = json::enum_values<DummyMode>();
  std::vector<Play> battles;
  for (std::size_t i = 0; i < kClasses.size(); ++i) {
    const auto seed = static_cast<std::int32_t>(i);
    const UnitClass rival = kClasses[(i + 5) % kClasses.size()];
    give_every_skill(battles.emplace_back(Play::duel(kClasses[i], rival, seed)), kP1);

    Play& practice = add_hazards(battles.emplace_back(Play::practice(kClasses[i], ~seed)));
    practice.join(kP2, rival, {100, 100});
    practice.battle().config.dummy_mode = practice.battle().dummy_mode = kDummyModes[i % kDummyModes.size()];
  }
  battles.push_back(play_campaign());
  battles.push_back(late_campaign_brawl());
  return battles;
}

}  // namespace game::test
