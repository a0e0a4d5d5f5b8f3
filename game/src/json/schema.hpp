// How records, enumerations and unions declare their JSON forms. Reading and writing are in codec.hpp.
//
// A record lists its members once, in written order. Members left out of the table live in memory only.
//
//   struct Zone {
//     std::string id;
//     std::optional<double> radius;
//     double weight = 1.0;
//
//     bool operator==(const Zone&) const = default;
//     static void describe(auto& table) {
//       table.record("Zone");
//       table.required("id", &Zone::id);
//       table.optional("radius", &Zone::radius, json::Omit::WhenNone);
//       table.defaulted("weight", &Zone::weight);
//     }
//   };
//
//                      absent from an object        beyond the end of the array form
//   required           error                        error
//   optional           none                         none
//   optional_slot      none                         error (the slot must be there, null for none)
//   defaulted          the member's initialiser     the member's initialiser
//
// Each takes a write rule last, `Omit::Never` unless given, and may take a bound on its texts before it:
//   table.required("id", &Zone::id, json::Longest{64})
// Further entries:
//   table.embedded(&Weapon::stats)   another record's members appear in this object; there is no array form
//   table.keep_map_order()           maps below this record keep document order even in an inbound message
//
// Members may be: bool, double, float, integers, std::string, enumerations, records, unions, json::Value (value.hpp),
// and std::optional, vector, array, pair, tuple, std::map or OrderedMap (keyed by string or enumeration) of those.
//
// A wrapper that is written as its one member says `static constexpr auto kWrittenAs = &Wrapper::member;`.
//
// An array longer than its record expects "<n> elements in sequence"; a record that is named for it, as for a short
// array ("struct Zone with 3 elements"), says `static constexpr bool kNamesItselfWhenTooLong = true;`.
//
// An enumeration lists its texts in declaration order, beside itself:
//
//   enum class TeamId : std::uint8_t { A, B };
//   constexpr auto enum_names(TeamId) { return json::names("A", "B"); }
//
// One that may also arrive as its index declares `constexpr void enum_reads_index(TeamId) {}` too.
//
// A union derives from json::Union. Each kind has a `kTag`, and a `describe` if it has members:
//
//   struct Follow {
//     static constexpr std::string_view kTag = "follow";
//     bool operator==(const Follow&) const = default;
//   };
//   struct AiOrder : json::Union<Follow, Push> {
//     using Union::Union;
//     static constexpr json::UnionForm kForm{"AiOrder", json::Tagging::TypeOrIndex};
//   };
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/src/namespaces.hpp"

namespace game::json {

// When the writer leaves a member out.
enum class Omit : std::uint8_t {
  Never,      // a none is written as null
  WhenNone,   // a present 0, false or empty list is still written
  WhenEmpty,  // 0, false, "", an empty list or map
  Always,     // only ever read
};

// The most bytes that a member's texts may hold: its own text, each text of its list, or each key of its map. A longer
// one fails the read. For texts that cannot be cut because they go back to where they came from, such as ids.
struct Longest {
  std::size_t bytes = 0;
};

enum class Tagging : std::uint8_t {
  Type,         // {"type":"tag", ...members}
  TypeOrIndex,  // the same, and "type" may also be the kind's index
  // {"tag":{...members}}, or just "tag" for a kind without members. A kind that has a single member named `value` and
  // no `describe` is {"tag":value}.
  OneMember,
  Untagged,  // the first alternative that reads; alternatives are any JSON-able types and need no `kTag`
};

struct UnionForm {
  std::string_view name;
  Tagging tagging = Tagging::Type;
};

template <class... Kinds>
struct Union : std::variant<Kinds...> {
  using Variant = std::variant<Kinds...>;
  using Variant::Variant;

  template <class Kind>
  bool is() const {
    return std::holds_alternative<Kind>(variant());
  }
  template <class Kind>
  const Kind* as() const {
    return std::get_if<Kind>(&variant());
  }
  template <class Kind>
  Kind* as() {
    return std::get_if<Kind>(&variant());
  }
  std::string_view tag() const { return std::array<std::string_view, sizeof...(Kinds)>{Kinds::kTag...}[this->index()]; }

  const Variant& variant() const { return *this; }
  Variant& variant() { return *this; }
};

template <class... Texts>
constexpr std::array<std::string_view, sizeof...(Texts)> names(const Texts&... texts) {
  return {texts...};
}

template <class Enum>
inline constexpr auto kEnumNames = enum_names(Enum{});

template <class Enum>
constexpr std::string_view name_of(Enum value) {
  return kEnumNames<Enum>[static_cast<std::size_t>(value)];
}

template <class Enum>
constexpr std::optional<Enum> enum_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kEnumNames<Enum>.size(); ++i) {
    if (kEnumNames<Enum>[i] == name) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

// Every value of an enumeration, in declaration order.
template <class Enum>
constexpr auto enum_values() {
  std::array<Enum, kEnumNames<Enum>.size()> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<Enum>(i);
  return values;
}

}  // namespace game::json
