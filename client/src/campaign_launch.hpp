// Starting a campaign against the computer from the menu's choices.
#pragma once

#include "client/src/actions.hpp"
#include "client/src/shared.hpp"

namespace client {

inline constexpr std::uint32_t kRunRounds = 9;

// Whom the computer can play as the second foe and as the ally. A choice counts them from 1.
inline constexpr std::array<std::string_view, 4> kTeammateClasses{"operator", "heiress", "assassin", "vampire"};

// Whatever is not given comes from the menu's choices. A run of several rounds places rooms unless told otherwise.
CampaignRun campaign_run_for(const Shared& shared, std::uint32_t rounds, const CampaignOptions& options = {},
                             std::optional<bool> placement = std::nullopt);

// Asks for the run's first round, at once or as soon as there is a game room. False, leaving no run, when the server
// cannot be reached.
bool launch_campaign(Shared& shared, CampaignRun run);

}  // namespace client
