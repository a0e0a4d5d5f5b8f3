#include "client/src/campaign_launch.hpp"

#include <bit>

#include "client/src/campaign_cast.hpp"

namespace client {
namespace {

constexpr std::uint32_t kFirstFoeSalt = 1939672205;
constexpr std::uint32_t kSecondFoeSalt = 1939731297;
constexpr std::uint32_t kAllySalt = 1939710612;

// Without a choice, the low bits of the clock decide.
std::string teammate_class(std::size_t choice, double now, std::uint32_t salt) {
  if (choice >= 1 && choice <= kTeammateClasses.size()) return std::string(kTeammateClasses[choice - 1]);
  const std::uint32_t hash = (static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(now)) ^ salt) * 435U;
  return std::string(kTeammateClasses[((hash >> 29) ^ hash) % kTeammateClasses.size()]);
}

}  // namespace

CampaignRun campaign_run_for(const Shared& shared, std::uint32_t rounds, const CampaignOptions& options,
                             std::optional<bool> placement) {
  const MenuChoices& choices = shared.choices;
  const bool is_series = rounds >= 2;
  CampaignRun run{
      .difficulty = options.difficulty.value_or(is_series ? choices.run_difficulty : choices.battle_difficulty),
      .score_to_win = options.score_to_win,
      .ai_class = options.ai_class,
      .is_2v2 = options.is_2v2.value_or(choices.is_2v2),
      .placement = placement.value_or(is_series),
      .rounds = std::max(rounds, 1U)};
  run.enter_phase(run.placement ? RunPhase::RoomSelect : RunPhase::Battle);

  if (const auto* foe = campaign_cast::opponent(choices.foe); foe && !run.ai_class) run.ai_class = *foe->class_name;
  if (run.is_2v2) {
    run.ai_classes = std::vector{run.ai_class.value_or(teammate_class(0, shared.now, kFirstFoeSalt)),
                                 teammate_class(choices.second_foe, shared.now, kSecondFoeSalt),
                                 teammate_class(choices.ally, shared.now, kAllySalt)};
  }
  return run;
}

bool launch_campaign(Shared& shared, CampaignRun run) {
  shared.campaign_run = std::move(run);
  if (shared.room.game_room_ready) {
    shared.send_campaign_round();
  } else if (shared.begin_campaign_online()) {
    shared.room.round_on_create = true;
  } else {
    shared.campaign_run.reset();
  }
  return shared.campaign_run.has_value();
}

}  // namespace client
