// The tag of an object, found without reading the rest of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game::json {

// The string that the named member of a top-level object holds; of a repeated member the last counts. The other
// values are passed over unread, so that one that would not read, such as a number beyond a double, hides nothing.
// None when the text is no object, or that member is missing or holds no string.
std::optional<std::string> string_member(std::string_view text, std::string_view name);

}  // namespace game::json
