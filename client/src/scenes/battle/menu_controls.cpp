// Pausing, the practice aids, and the ways out of a battle or on to its next round.
#include "client/src/lists.hpp"
#include "client/src/scenes/battle/layout.hpp"
#include "client/src/scenes/battle/update.hpp"

namespace client::scenes::battle {
namespace {

constexpr double kResultShownMs = 3000.0;  // before a campaign run moves on by itself

NextScene leave_battle(Shared& shared) {
  shared.exit_to_lobby();
  return make_lobby();
}

NextScene click_pause_menu(BattleScene& scene, Shared& shared, const InputFrame& input) {
  const bool is_local = shared.frame_source.local() != nullptr;
  if (input.clicked(kResumeButton)) {
    set_pause_menu(scene, shared, false);
  } else if (input.clicked(kSkillTreeButton) && (is_local || scene.campaign)) {
    scene.tree.open = true;
    if (!is_local) set_pause_menu(scene, shared, false);  // online, the match runs on behind the tree
  } else if (input.clicked(kExitToLobbyButton)) {
    return leave_battle(shared);
  }
  return nullptr;
}

void use_practice_aids(LocalFrameSource& practice, Shared& shared, const SceneFrame& frame) {
  if (frame.input.practice_fill_meters) {
    practice.fill_meters();
    shared.status = "meters filled (practice)";
  }
  if (frame.input.practice_cycle) {
    practice.set_dummy_mode(next_of(practice.dummy_mode()));
    shared.status = fmt::format("dummy mode: {}", game::json::name_of(practice.dummy_mode()));
  }
  for (const AppAction& request : frame.actions) {
    if (request.is<action::PracticeFillMeters>()) practice.fill_meters();
    if (request.is<action::VampireGirlForm>()) practice.break_vampire_form();
    if (const auto* dummy = request.as<action::SetDummyMode>()) practice.set_dummy_mode(dummy->mode);
  }
}

NextScene handle_practice(Shared& shared, const SceneFrame& frame) {
  if (frame.input.clicked(kPracticeExitButton) || frame.has_action<action::ExitToLobby>()) return leave_battle(shared);

  const bool resets = frame.input.practice_reset || frame.has_action<action::PracticeReset>();
  if (LocalFrameSource* practice = shared.frame_source.local()) {
    if (resets) practice->practice_reset();
    use_practice_aids(*practice, shared, frame);
  } else if (resets) {
    shared.send_practice_battle();
  }
  return nullptr;
}

NextScene handle_match_end(MatchProgress& match, Shared& shared, const SceneFrame& frame) {
  const bool continues = frame.input.clicked(kMatchEndButton) || frame.has_action<action::ExitToLobby>();
  std::optional<CampaignRun>& run = shared.campaign_run;
  if (!run || !run->has_next_round()) return continues ? leave_battle(shared) : nullptr;

  if (!match.campaign_next_at) match.campaign_next_at = shared.now + kResultShownMs;
  if (!continues && shared.now < *match.campaign_next_at) return nullptr;
  ++run->round;
  run->enter_phase(RunPhase::Upgrade, shared.now + CampaignRun::kUpgradePhaseMs);
  shared.send(protocol::client_msg::GetSkillState{});
  shared.status = "CAMPAIGN RUN - UPGRADE - " + run->label();
  return make_lobby(LobbyEntry::SkillTree);
}

void ask_for_next_round_when_due(BattleScene& scene, Shared& shared) {
  const std::optional<double>& due = scene.match.next_round_at;
  if (scene.campaign || !due || shared.now < *due) return;
  if (std::exchange(scene.match.next_round_sent, true)) return;
  if (shared.practice_online) {
    shared.send_practice_battle();
  } else {
    shared.send_classic_battle();
  }
}

}  // namespace

void set_pause_menu(BattleScene& scene, Shared& shared, bool open) {
  scene.pause_menu = open;
  if (LocalFrameSource* practice = shared.frame_source.local()) {
    practice->set_paused(open);
  } else {
    shared.send(protocol::client_msg::SetPaused{open});
  }
}

void handle_escape(BattleScene& scene, Shared& shared, const SceneFrame& frame) {
  if (scene.match.match_over) {
    scene.pause_menu = false;
  } else if (frame.input.escape && !scene.rig.swoop) {
    if (scene.tree.open) {
      close_skill_tree(scene);
    } else if (scene.shop.open) {
      scene.shop.open = false;
    } else {
      set_pause_menu(scene, shared, !scene.pause_menu);
    }
  }
  if (shared.frame_source.local() && frame.has_action<action::OpenSkillTree>()) {
    set_pause_menu(scene, shared, true);
    scene.tree.open = true;
  }
}

NextScene handle_menu_controls(BattleScene& scene, Shared& shared, const SceneFrame& frame) {
  if (scene.pause_menu) {
    if (NextScene next = click_pause_menu(scene, shared, frame.input)) return next;
  }
  if (shared.in_practice()) {
    if (NextScene next = handle_practice(shared, frame)) return next;
  }
  if (scene.match.match_over) return handle_match_end(scene.match, shared, frame);
  ask_for_next_round_when_due(scene, shared);
  return nullptr;
}

}  // namespace client::scenes::battle
