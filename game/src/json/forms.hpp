// The JSON form of each kind of C++ type: thin typed adapters onto engine.hpp. Every `read` replaces its target whole.
#pragma once

#include <cassert>
#include <concepts>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>

#include "game/src/json/engine.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::json {

template <class T>
struct Form;

// What a record's `describe` fills in.
template <class Record>
class TableBuilder {
 public:
  void record(std::string_view name) { table_.name = name; }
  void keep_map_order() { table_.keeps_map_order = true; }

  template <class T, class Owner>
  void required(std::string_view name, T Owner::* member, Omit omit = Omit::Never) {
    add<T>(name, offset_of(member), Presence::Required, omit);
  }
  template <class T, class Owner>
  void required(std::string_view name, T Owner::* member, Longest longest, Omit omit = Omit::Never) {
    add<T>(name, offset_of(member), Presence::Required, omit, longest.bytes);
  }
  template <class T, class Owner>
  void defaulted(std::string_view name, T Owner::* member, Omit omit = Omit::Never) {
    add<T>(name, offset_of(member), Presence::Defaulted, omit);
  }
  template <class T, class Owner>
  void defaulted(std::string_view name, T Owner::* member, Longest longest, Omit omit = Omit::Never) {
    add<T>(name, offset_of(member), Presence::Defaulted, omit, longest.bytes);
  }
  template <class T, class Owner>
  void optional(std::string_view name, std::optional<T> Owner::* member, Omit omit = Omit::Never) {
    defaulted(name, member, omit);
  }
  template <class T, class Owner>
  void optional(std::string_view name, std::optional<T> Owner::* member, Longest longest, Omit omit = Omit::Never) {
    defaulted(name, member, longest, omit);
  }
  template <class T, class Owner>
  void optional_slot(std::string_view name, std::optional<T> Owner::* member, Omit omit = Omit::Never) {
    add<std::optional<T>>(name, offset_of(member), Presence::OptionalSlot, omit);
  }
  template <class T, class Owner>
  void optional_slot(std::string_view name, std::optional<T> Owner::* member, Longest longest,
                     Omit omit = Omit::Never) {
    add<std::optional<T>>(name, offset_of(member), Presence::OptionalSlot, omit, longest.bytes);
  }
  template <class T, class Owner>
  void embedded(T Owner::* inner) {
    table_.has_array_form = false;
    table_.embeds_record = true;
    for (Member member : TableBuilder<T>::build().members) {
      member.offset += offset_of(inner);
      member.is_embedded = true;
      table_.members.push_back(member);
    }
  }

  static RecordTable build() {
    TableBuilder builder;
    if constexpr (requires { Record::describe(builder); }) Record::describe(builder);
    if constexpr (requires { Record::kNamesItselfWhenTooLong; }) {
      builder.table_.names_itself_when_too_long = Record::kNamesItselfWhenTooLong;
    }
    assert(builder.table_.members.size() <= RecordTable::kMaxMembers);
    return std::move(builder.table_);
  }

 private:
  template <class T, class Owner>
  std::size_t offset_of(T Owner::* member) const {
    return reinterpret_cast<const std::byte*>(&(sample_.*member)) - reinterpret_cast<const std::byte*>(&sample_);
  }

  template <class T>
  void add(std::string_view name, std::size_t offset, Presence presence, Omit omit,
           std::optional<std::size_t> longest_text = std::nullopt);

  Record sample_{};
  RecordTable table_;
};

template <class Record>
const RecordTable& table_of() {
  static const RecordTable table = TableBuilder<Record>::build();
  return table;
}

namespace detail {

template <class T>
void read_erased(const Source& source, void* value) {
  Form<T>::read(source, *static_cast<T*>(value));
}

template <class T>
void write_erased(std::string& text, const void* value) {
  Form<T>::write(text, *static_cast<const T*>(value));
}

template <class T>
bool is_blank(const void* erased) {
  const T& value = *static_cast<const T*>(erased);
  if constexpr (requires { value.has_value(); }) {
    return !value.has_value();
  } else if constexpr (requires { value.empty(); }) {
    return value.empty();
  } else if constexpr (std::is_scalar_v<T>) {
    return value == T{};
  } else {
    return false;
  }
}

template <class T>
concept Described = requires(TableBuilder<T>& builder) { T::describe(builder); };

template <class Range>
void write_list(std::string& text, const Range& elements) {
  text += '[';
  for (const auto& element : elements) {
    write_separator(text);
    Form<typename Range::value_type>::write(text, element);
  }
  text += ']';
}

template <class Key>
Key key_from_name(std::string_view name) {
  if constexpr (std::is_enum_v<Key>) {
    return static_cast<Key>(index_of_name(name, kEnumNames<Key>));
  } else {
    return Key(name);
  }
}

template <class Key, class Mapped, class Map>
void write_map(std::string& text, const Map& map) {
  text += '{';
  for (const auto& [key, value] : map) {
    if constexpr (std::is_enum_v<Key>) {
      write_key(text, name_of(key));
    } else {
      write_key(text, key);
    }
    Form<Mapped>::write(text, value);
  }
  text += '}';
}

// Calls `action.operator()<index>()` for an index that is known only at run time.
template <std::size_t Count, class Action>
void with_index(std::size_t index, const Action& action) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((I == index ? action.template operator()<I>() : void()), ...);
  }(std::make_index_sequence<Count>{});
}

template <class Tuple>
struct TupleForm {
  static constexpr std::size_t kSize = std::tuple_size_v<Tuple>;

  static void read(const Source& source, Tuple& tuple) {
    read_tuple(source, kSize, [&](std::size_t index, const Source& element) {
      with_index<kSize>(
          index, [&]<std::size_t I> { Form<std::tuple_element_t<I, Tuple>>::read(element, std::get<I>(tuple)); });
    });
  }
  static void write(std::string& text, const Tuple& tuple) {
    text += '[';
    std::apply([&]<class... T>(const T&... element) { ((write_separator(text), Form<T>::write(text, element)), ...); },
               tuple);
    text += ']';
  }
};

template <class Variant>
struct UnionForms;

template <class... Kinds>
struct UnionForms<std::variant<Kinds...>> {
  using Variant = std::variant<Kinds...>;

  static auto tags() { return std::array<std::string_view, sizeof...(Kinds)>{Kinds::kTag...}; }

  static void read_tagged(const Source& source, UnionForm form, Variant& value) {
    with_index<sizeof...(Kinds)>(read_type_tag(source, form, tags()), [&]<std::size_t I> {
      using Kind = std::variant_alternative_t<I, Variant>;
      read_tagged_kind(source, form, Kind::kTag, table_of<Kind>(), &value.template emplace<I>());
    });
  }

  template <class Kind>
  static void write_tagged(std::string& text, const Kind& kind) {
    text += R"({"type":)";
    write_string(text, Kind::kTag);
    write_members(text, table_of<Kind>(), &kind);
    text += '}';
  }

  template <class Kind>
  static void read_payload(const Source* payload, Kind& kind) {
    if constexpr (!std::is_empty_v<Kind>) {
      if (!payload) fail_bare_tag();
      if constexpr (Described<Kind>) {
        Form<Kind>::read(*payload, kind);
      } else {
        Form<decltype(kind.value)>::read(*payload, kind.value);
      }
    }
  }

  static void read_keyed(const Source& source, Variant& value) {
    read_one_member(source, tags(), [&](std::size_t index, const Source* payload) {
      with_index<sizeof...(Kinds)>(index, [&]<std::size_t I> { read_payload(payload, value.template emplace<I>()); });
    });
  }

  template <class Kind>
  static void write_keyed(std::string& text, const Kind& kind) {
    if constexpr (std::is_empty_v<Kind>) {
      write_string(text, Kind::kTag);
    } else {
      text += '{';
      write_key(text, Kind::kTag);
      if constexpr (Described<Kind>) {
        Form<Kind>::write(text, kind);
      } else {
        Form<decltype(kind.value)>::write(text, kind.value);
      }
      text += '}';
    }
  }

  template <class Kind>
  static bool try_read(const Source& source, Variant& value) {
    try {
      Form<Kind>::read(source, value.template emplace<Kind>());
      return true;
    } catch (const Error&) {
      return false;
    }
  }

  static void read_untagged(const Source& source, UnionForm form, Variant& value) {
    if (!(try_read<Kinds>(source, value) || ...)) fail_untagged(form);
  }
};

}  // namespace detail

template <class Record>
template <class T>
void TableBuilder<Record>::add(std::string_view name, std::size_t offset, Presence presence, Omit omit,
                               std::optional<std::size_t> longest_text) {
  table_.members.push_back({name, offset, presence, detail::read_erased<T>, detail::write_erased<T>,
                            omit == Omit::Never    ? nullptr
                            : omit == Omit::Always ? +[](const void*) { return true; }
                                                   : detail::is_blank<T>,
                            false, longest_text});
}

template <>
struct Form<bool> {
  static void read(const Source& source, bool& value) { value = detail::read_bool(source); }
  static void write(std::string& text, bool value) { text += value ? "true" : "false"; }
};

template <>
struct Form<double> {
  static void read(const Source& source, double& value) { value = detail::read_double(source); }
  static void write(std::string& text, double value) { detail::write_double(text, value); }
};

template <>
struct Form<float> {
  static void read(const Source& source, float& value) { value = static_cast<float>(detail::read_double(source)); }
  static void write(std::string& text, float value) { detail::write_float(text, value); }
};

template <std::signed_integral Int>
struct Form<Int> {
  static void read(const Source& source, Int& value) {
    value = static_cast<Int>(detail::read_signed(source, 8 * sizeof(Int)));
  }
  static void write(std::string& text, Int value) { detail::write_signed(text, value); }
};

template <std::unsigned_integral Int>
struct Form<Int> {
  static void read(const Source& source, Int& value) {
    value = static_cast<Int>(detail::read_unsigned(source, 8 * sizeof(Int)));
  }
  static void write(std::string& text, Int value) { detail::write_unsigned(text, value); }
};

template <>
struct Form<std::string> {
  static void read(const Source& source, std::string& value) { value = detail::read_string(source); }
  static void write(std::string& text, std::string_view value) { detail::write_string(text, value); }
};

template <class Enum>
  requires std::is_enum_v<Enum>
struct Form<Enum> {
  static void read(const Source& source, Enum& value) {
    std::optional<std::size_t> index;
    if constexpr (requires { enum_reads_index(value); }) index = detail::read_variant_index(source, kEnumNames<Enum>);
    value = static_cast<Enum>(index ? *index : detail::read_enum(source, kEnumNames<Enum>));
  }
  static void write(std::string& text, Enum value) { detail::write_string(text, name_of(value)); }
};

template <class T>
struct Form<std::optional<T>> {
  static void read(const Source& source, std::optional<T>& value) {
    if (detail::is_null(source)) {
      value.reset();
    } else {
      Form<T>::read(source, value.emplace());
    }
  }
  static void write(std::string& text, const std::optional<T>& value) {
    if (value) {
      Form<T>::write(text, *value);
    } else {
      text += "null";
    }
  }
};

template <class T>
struct Form<std::vector<T>> {
  static void read(const Source& source, std::vector<T>& list) {
    // The count is the peer's word until each element has been read.
    constexpr std::size_t kMostReserved = 256;
    list.clear();
    list.reserve(std::min(detail::list_size(source), kMostReserved));
    detail::read_list(source, [&](const Source& element) {
      if constexpr (std::is_same_v<T, bool>) {
        list.push_back(detail::read_bool(element));
      } else {
        Form<T>::read(element, list.emplace_back());
      }
    });
  }
  static void write(std::string& text, const std::vector<T>& list) { detail::write_list(text, list); }
};

template <class T, std::size_t Size>
struct Form<std::array<T, Size>> {
  static void read(const Source& source, std::array<T, Size>& array) {
    detail::read_tuple(source, Size, [&](std::size_t i, const Source& element) { Form<T>::read(element, array[i]); });
  }
  static void write(std::string& text, const std::array<T, Size>& array) { detail::write_list(text, array); }
};

template <class First, class Second>
struct Form<std::pair<First, Second>> : detail::TupleForm<std::pair<First, Second>> {};

template <class... T>
struct Form<std::tuple<T...>> : detail::TupleForm<std::tuple<T...>> {};

template <class T, class Key>
struct Form<utils::OrderedMap<T, Key>> {
  using Map = utils::OrderedMap<T, Key>;

  static void read(const Source& source, Map& map) {
    std::vector<typename Map::Entry> entries;
    detail::read_map(source, [&](std::string_view key, const Source& value) {
      Form<T>::read(value, entries.emplace_back(detail::key_from_name<Key>(key), T{}).second);
    });
    map = Map::from_distinct(std::move(entries));
  }
  static void write(std::string& text, const Map& map) { detail::write_map<Key, T>(text, map); }
};

template <class Key, class T, class Less>
struct Form<std::map<Key, T, Less>> {
  static void read(const Source& source, std::map<Key, T, Less>& map) {
    map.clear();
    detail::read_map(source, [&](std::string_view key, const Source& value) {
      Form<T>::read(value, map[detail::key_from_name<Key>(key)]);
    });
  }
  static void write(std::string& text, const std::map<Key, T, Less>& map) { detail::write_map<Key, T>(text, map); }
};

template <detail::Described Record>
struct Form<Record> {
  static void read(const Source& source, Record& record) {
    record = Record{};
    detail::read_record(source, table_of<Record>(), &record);
  }
  static void write(std::string& text, const Record& record) {
    text += '{';
    detail::write_members(text, table_of<Record>(), &record);
    text += '}';
  }
};

template <class T>
  requires requires { T::kWrittenAs; }
struct Form<T> {
  using Inner = Form<std::remove_cvref_t<decltype(std::declval<T>().*T::kWrittenAs)>>;

  static void read(const Source& source, T& value) { Inner::read(source, value.*T::kWrittenAs); }
  static void write(std::string& text, const T& value) { Inner::write(text, value.*T::kWrittenAs); }
};

template <class T>
  requires requires { T::kForm; }
struct Form<T> {
  using Forms = detail::UnionForms<typename T::Variant>;
  static constexpr Tagging kTagging = T::kForm.tagging;

  static void read(const Source& source, T& value) {
    if constexpr (kTagging == Tagging::OneMember) {
      Forms::read_keyed(source, value.variant());
    } else if constexpr (kTagging == Tagging::Untagged) {
      Forms::read_untagged(source, T::kForm, value.variant());
    } else {
      Forms::read_tagged(source, T::kForm, value.variant());
    }
  }
  static void write(std::string& text, const T& value) {
    std::visit(
        [&]<class Kind>(const Kind& kind) {
          if constexpr (kTagging == Tagging::OneMember) {
            Forms::write_keyed(text, kind);
          } else if constexpr (kTagging == Tagging::Untagged) {
            Form<Kind>::write(text, kind);
          } else {
            Forms::write_tagged(text, kind);
          }
        },
        value.variant());
  }
};

}  // namespace game::json
