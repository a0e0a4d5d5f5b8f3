#include "client/src/phase_messages.hpp"

#include "client/src/characters.hpp"
#include "client/src/lists.hpp"

namespace client::phase {
namespace {

using game::json::Value;

constexpr NamedRow<Kind> kKinds[] = {{"classic_start", Kind::Start},
                                     {"campaign_start", Kind::Start},
                                     {"char_pick", Kind::Pick},
                                     {"ready", Kind::Ready},
                                     {"unready", Kind::Unready}};

const Value& member(const Value& object, const char* name) {
  static const Value kAbsent;
  const auto found = object.find(name);
  return found == object.end() ? kAbsent : *found;
}

std::string text_of(const Value& value) { return value.is_string() ? value.get<std::string>() : ""; }

std::optional<std::size_t> parse_pick(const Value& choice) {
  const Value& unit_class = member(choice, "unitClass");
  if (unit_class.is_string()) return characters::index_for_class(text_of(unit_class));
  const Value& index = member(choice, "classIdx");
  if (!index.is_number_integer() || index.get<double>() < 0) return std::nullopt;
  return std::min(index.get<std::size_t>(), characters::kRoster.size() - 1);
}

}  // namespace

Value start_message(RoomMode mode) {
  if (mode == RoomMode::Classic) return {{"type", "classic_start"}};
  return {{"type", "campaign_start"}, {"is2v2", mode == RoomMode::Campaign2v2}};
}

Value pick_message(const std::string& from, std::size_t character) {
  return {{"phase", "char_select"},
          {"from", from},
          {"type", "char_pick"},
          {"data", {{"classIdx", character}, {"unitClass", characters::roster_entry(character).class_name}}}};
}

Value ready_message(const std::string& from, std::size_t character) {
  Value message = pick_message(from, character);
  message["type"] = "ready";
  message["data"].update({{"meleeIdx", 0}, {"rangedIdx", 0}});
  return message;
}

Message read(const Value& data) {
  const std::string type = text_of(member(data, "type"));
  Message message{.kind = look_up(kKinds, type).value_or(Kind::Unknown),
                  .from = text_of(member(data, "from")),
                  .pick = parse_pick(member(data, "data"))};
  if (type == "campaign_start") {
    message.mode = member(data, "is2v2") == true ? RoomMode::Campaign2v2 : RoomMode::Campaign1v1;
  }
  return message;
}

}  // namespace client::phase
