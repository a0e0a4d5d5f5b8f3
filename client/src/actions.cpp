#include "client/src/actions.hpp"

#include <algorithm>

#include "client/src/characters.hpp"

namespace client {

static_assert(std::ranges::equal(game::json::kEnumNames<CharacterKey>, characters::kRoster, {}, {},
                                 &characters::RosterEntry::key));

std::optional<protocol::ClientMessage> AppAction::skill_message() const {
  namespace msg = protocol::client_msg;
  if (const auto* grant = as<action::SkillGrant>()) {
    return msg::GrantSkillpoints{grant->points, grant->augment_ids.value_or(std::vector<std::string>{})};
  }
  if (const auto* buy = as<action::SkillBuy>()) return msg::BuySkillNode{buy->node_id};
  if (const auto* slot = as<action::SkillSlot>()) return msg::SlotAugment{slot->socket, slot->augment_id};
  if (is<action::SkillReset>()) return msg::ResetSkills{};
  return std::nullopt;
}

}  // namespace client
