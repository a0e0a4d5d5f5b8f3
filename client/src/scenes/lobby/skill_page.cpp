// Spending skill points between the rounds of a run. The server keeps the build; every click is a request.
#include "client/src/campaign_launch.hpp"
#include "client/src/characters.hpp"
#include "client/src/scenes/lobby/update.hpp"
#include "client/src/scenes/skill_tree_view/layout.hpp"

namespace client::scenes::lobby {
namespace {

namespace msg = protocol::client_msg;
namespace skill_tree = game::systems::skill_tree;
using game::systems::AugmentDef;
using namespace skill_tree_view;

constexpr double kPanSpeed = 0.55;  // pixels a millisecond
constexpr double kFurthestPan = 360.0;
constexpr std::uint32_t kGrantedPoints = 5;

void grant_points_and_kit(Shared& shared, UnitClass unit_class) {
  msg::GrantSkillpoints grant{.points = kGrantedPoints};
  for (const AugmentDef* augment : skill_tree::augments_for_class(unit_class))
    grant.augment_ids.emplace_back(augment->id);
  shared.send(grant);
}

void click_node(Shared& shared, const SkillBuild& build, const SkillNodeDef& node, UnitClass unit_class) {
  if (!owns(build, node)) {
    shared.send(msg::BuySkillNode{std::string(node.id)});
  } else if (shape_of(node) == NodeShape::Socket) {
    shared.send(msg::SlotAugment{node.effect.socket, next_slot_choice(build, node.effect.socket, unit_class)});
  }
}

}  // namespace

std::string next_slot_choice(const SkillBuild& build, SocketId socket, UnitClass unit_class) {
  const AugmentDef* stock = &skill_tree::base_augment(socket);
  std::vector<const AugmentDef*> choices = fitting_augments(build, socket, unit_class);
  std::erase(choices, stock);
  choices.insert(choices.begin(), stock);
  auto next = std::ranges::find(choices, slotted_augment(build, socket));
  if (next == choices.end() || ++next == choices.end()) next = choices.begin();
  return std::string((*next)->id);
}

void pan_skill_tree(SkillPage& page, Vec2 move, double dt_ms) {
  const Vec2 pan = page.pan - move * (kPanSpeed * dt_ms);
  page.pan = {std::clamp(pan.x, -kFurthestPan, kFurthestPan), std::clamp(pan.y, -kFurthestPan, kFurthestPan)};
}

void click_skill_page(LobbyScene& scene, Shared& shared, Vec2 mouse) {
  const UnitClass unit_class = characters::roster_entry(shared.character).unit_class;
  if (kGrantButton.contains(mouse)) {
    grant_points_and_kit(shared, unit_class);
  } else if (kNextRoundButton.contains(mouse)) {
    if (!shared.campaign_run) return start_campaign_online(scene, shared, campaign_run_for(shared, 1));
    if (shared.game) shared.send_campaign_round();
  } else if (kResetTreeButton.contains(mouse)) {
    shared.send(msg::ResetSkills{});
  } else if (const SkillNodeDef* node = hit_test(unit_class, mouse, scene.skills.pan); node && scene.skills.build) {
    click_node(shared, *scene.skills.build, *node, unit_class);
  }
}

// With the connection lost no round can start, and the status line goes on saying so.
void run_upgrade_timer(Shared& shared) {
  std::optional<CampaignRun>& run = shared.campaign_run;
  if (!run || run->phase != RunPhase::Upgrade || run->rounds < 2) return;
  if (!run->deadline) run->deadline = shared.now + CampaignRun::kUpgradePhaseMs;
  if (shared.now >= *run->deadline && shared.game) shared.send_campaign_round();
}

void abandon_campaign_run(Shared& shared) {
  const std::optional<CampaignRun> run = std::exchange(shared.campaign_run, std::nullopt);
  if (run && run->rounds >= 2) shared.status = "Campaign run abandoned at " + run->label();
}

}  // namespace client::scenes::lobby
