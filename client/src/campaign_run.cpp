#include "client/src/campaign_run.hpp"

#include <fmt/format.h>

#include <cmath>

namespace client {

std::string CampaignRun::label() const {
  return fmt::format("ROUND {}/{}  (won {} - lost {})", round, rounds, won, lost);
}

std::string CampaignRun::phase_header(double now) const {
  const std::string header = fmt::format("ROUND {}/{}  -  {}", round, rounds, game::json::name_of(phase));
  if (deadline)
    return fmt::format("{}  -  {:.0f}s", header, *deadline > now ? std::ceil((*deadline - now) / 1000.0) : 0.0);
  return phase == RunPhase::Battle ? header : header + "  -  ...";
}

}  // namespace client
