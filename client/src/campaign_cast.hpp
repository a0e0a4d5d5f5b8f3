// The people of the campaign, and which of them can be chosen as the computer's champion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client::campaign_cast {

enum class Side : std::uint8_t { Company, Court };

struct CastEntry {
  std::string_view id;
  std::string_view name;
  std::string_view portrait_key;
  std::optional<std::string_view> class_name;  // none for those who never fight
  Side side = Side::Company;
  std::string_view description;

  constexpr bool selectable() const { return class_name.has_value(); }
};

inline constexpr std::size_t kSelectableCount = 14;

// The two who speak from the corners of the menus.
const CastEntry& medic();
const CastEntry& mechanic();

// A choice counts the selectable entries from 1; 0, like any choice beyond them, is a random foe and gives null.
const CastEntry* opponent(std::size_t choice);
std::string opponent_label(std::size_t choice);

}  // namespace client::campaign_cast
