// The larger parts of `extract_server_frame`.
#pragma once

#include "game/src/simulation/battle.hpp"
#include "protocol/src/frame.hpp"

namespace protocol {

ServerFrameUnit extract_unit(const game::simulation::Battle& battle, const game::types::ProjectionState& body,
                             double facing);
PvpCampaignFrame extract_campaign(const game::simulation::Battle& battle, std::uint64_t tick);

template <class Enum>
std::string text_of(Enum value) {
  return std::string(json::name_of(value));
}

// `convert` of each element, in order.
auto converted(const auto& elements, const auto& convert) {
  std::vector<decltype(convert(*elements.begin()))> list;
  list.reserve(elements.size());
  for (const auto& element : elements) list.push_back(convert(element));
  return list;
}

}  // namespace protocol
