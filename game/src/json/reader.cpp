#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <bitset>
#include <charconv>
#include <limits>

#include "game/src/json/source.hpp"

namespace game::json::detail {
namespace {

namespace dom = simdjson::dom;

constexpr std::size_t kRefusedDepth = 128;
constexpr std::string_view kTypeKey = "type";

template <class... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
  throw Error{Error::Kind::WrongShape, fmt::format(format, std::forward<Args>(args)...)};
}

std::string describe_found(dom::element element) {
  std::string text;
  switch (element.type()) {
    case dom::element_type::BOOL: return fmt::format("boolean `{}`", element.get_bool().value_unsafe());
    case dom::element_type::INT64: return fmt::format("integer `{}`", element.get_int64().value_unsafe());
    case dom::element_type::UINT64: return fmt::format("integer `{}`", element.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE:
      write_double(text, element.get_double().value_unsafe());
      return fmt::format("floating point `{}`", text);
    case dom::element_type::STRING: write_string(text, element.get_string().value_unsafe()); return "string " + text;
    case dom::element_type::ARRAY: return "sequence";
    case dom::element_type::OBJECT: return "map";
    default: return "unit value";
  }
}

[[noreturn]] void fail_type(dom::element found, std::string_view expected) {
  fail("invalid type: {}, expected {}", describe_found(found), expected);
}

[[noreturn]] void fail_value(dom::element found, std::string_view expected) {
  fail("invalid value: {}, expected {}", describe_found(found), expected);
}

template <class T>
T expect(dom::element element, std::string_view expected) {
  T value{};
  if (element.get(value) != simdjson::SUCCESS) fail_type(element, expected);
  return value;
}

bool is_integer(dom::element element) { return element.is_int64() || element.is_uint64(); }

[[noreturn]] void fail_integer(dom::element element, char sign, int bits) {
  const std::string expected = fmt::format("{}{}", sign, bits);
  if (is_integer(element)) fail_value(element, expected);
  fail_type(element, expected);
}

std::string count_of_elements(std::size_t count) { return fmt::format("{} element{}", count, count == 1 ? "" : "s"); }

[[noreturn]] void fail_too_long(std::size_t given, std::size_t wanted) {
  fail("invalid length {}, expected {} in sequence", given, count_of_elements(wanted));
}

// The parser's own count stops at 24 bits.
std::size_t length_of(dom::array array) { return std::distance(array.begin(), array.end()); }

// One record, or one kind of a tagged union, being filled in.
class RecordReader {
 public:
  RecordReader(const Source& source, const RecordTable& table, void* record)
      : source_(source), table_(table), record_(static_cast<std::byte*>(record)) {
    if (table.keeps_map_order) source_.sorts_maps = false;
  }

  void set_kind(std::string_view family, std::string_view tag) {
    family_ = family;
    tag_ = tag;
  }

  void read() {
    if (source_.element.is_object()) {
      read_object(source_.element.get_object().value_unsafe());
    } else if (source_.element.is_array() && table_.has_array_form) {
      read_array(source_.element.get_array().value_unsafe());
    } else {
      fail_type(source_.element, display_name());
    }
  }

 private:
  void read_object(dom::object object) {
    const std::size_t count = table_.members.size();
    std::bitset<RecordTable::kMaxMembers> seen;
    std::size_t likely = 0;
    for (auto field = object.begin(); field != object.end(); ++field) {
      const std::size_t index = find_member(field.key(), likely);
      if (index == count) continue;
      if (seen[index] && !source_.last_member_wins) fail("duplicate field `{}`", field.key());
      seen[index] = true;
      likely = index + 1;
      try {
        read_member(index, field.value());
      } catch (const Error&) {
        if (!source_.last_member_wins || !is_repeated_later(field, object.end())) throw;
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      const Member& member = table_.members[i];
      if (!seen[i] && member.presence == Presence::Required) fail("missing field `{}`", member.name);
    }
  }

  void read_array(dom::array array) {
    const std::size_t count = table_.members.size();
    const std::size_t tags = tag_.empty() ? 0 : 1;
    auto element = std::next(array.begin(), static_cast<std::ptrdiff_t>(tags));
    for (std::size_t i = 0; i < count; ++i) {
      if (element != array.end()) {
        read_member(i, *element);
        ++element;
      } else if (table_.members[i].presence != Presence::Defaulted) {
        fail("invalid length {}, expected {} with {}", i, display_name(), count_of_elements(count));
      }
    }
    if (element != array.end()) fail_too_long(length_of(array) - tags, count);
  }

  // Writers keep declaration order, so the search starts after the member met last.
  std::size_t find_member(std::string_view name, std::size_t likely) const {
    const std::size_t count = table_.members.size();
    for (std::size_t i = likely; i < count; ++i) {
      if (table_.members[i].name == name) return i;
    }
    for (std::size_t i = 0; i < likely; ++i) {
      if (table_.members[i].name == name) return i;
    }
    return count;
  }

  static bool is_repeated_later(dom::object::iterator field, dom::object::iterator end) {
    const std::string_view name = field.key();
    for (++field; field != end; ++field) {
      if (field.key() == name) return true;
    }
    return false;
  }

  void read_member(std::size_t index, dom::element value) {
    const Member& member = table_.members[index];
    member.read(source_.child(value), record_ + member.offset);
  }

  std::string display_name() const {
    if (tag_.empty()) return fmt::format("struct {}", table_.name);
    std::string name = fmt::format("struct variant {}::", family_);
    bool starts_word = true;
    for (const char letter : tag_) {
      if (letter != '_') name += starts_word ? static_cast<char>(std::toupper(letter)) : letter;
      starts_word = letter == '_';
    }
    return name;
  }

  Source source_;
  const RecordTable& table_;
  std::byte* record_;
  std::string_view family_;
  std::string_view tag_;  // empty for a plain record
};

std::optional<dom::element> find_type_tag(const Source& source, UnionForm form) {
  std::optional<dom::element> tag;
  if (dom::object object; source.element.get(object) == simdjson::SUCCESS) {
    for (const auto [key, value] : object) {
      if (key != kTypeKey) continue;
      if (tag && !source.last_member_wins) fail("duplicate field `{}`", kTypeKey);
      tag = value;
    }
  } else if (dom::array array; source.element.get(array) == simdjson::SUCCESS) {
    if (array.begin() != array.end()) tag = *array.begin();
  } else {
    fail_type(source.element, fmt::format("internally tagged enum {}", form.name));
  }
  return tag;
}

struct MapEntry {
  std::string_view key;
  dom::element value;
  std::size_t position = 0;
};

// Sorted by key. A repeated key keeps its first position and its last value.
std::vector<MapEntry> distinct_entries(dom::object object) {
  std::vector<MapEntry> entries;
  entries.reserve(object.size());
  for (const auto [key, value] : object) entries.push_back({key, value, entries.size()});
  std::ranges::sort(entries, {}, [](const MapEntry& entry) { return std::pair(entry.key, entry.position); });

  std::size_t kept = 0;
  for (const MapEntry& entry : entries) {
    if (kept > 0 && entries[kept - 1].key == entry.key) {
      entries[kept - 1].value = entry.value;
    } else {
      entries[kept++] = entry;
    }
  }
  entries.resize(kept);
  return entries;
}

bool is_integer_beyond_64_bits(std::string_view token) {
  const auto overflows = [&](auto value) {
    const auto [end, error] = std::from_chars(token.begin(), token.end(), value);
    return error == std::errc::result_out_of_range && end == token.end();
  };
  return token.starts_with('-') ? overflows(std::int64_t{}) : overflows(std::uint64_t{});
}

// The length of the string or number with which `text` begins; 1 for anything else.
std::size_t token_length(std::string_view text) {
  if (!text.starts_with('"')) return std::clamp<std::size_t>(text.find_first_not_of("0123456789+-.eE"), 1, text.size());
  std::size_t end = 1;
  while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
  return std::min(end + 1, text.size());
}

// The parser refuses a whole text for one integer beyond 64 bits, although that is as good a float as any other number.
std::string with_huge_integers_as_floats(std::string_view text) {
  std::string result;
  while (!text.empty()) {
    const std::string_view token = text.substr(0, token_length(text));
    result += token;
    if (is_integer_beyond_64_bits(token)) result += ".0";
    text.remove_prefix(token.size());
  }
  return result;
}

simdjson::error_code parse_tree(dom::parser& parser, std::string_view text, dom::element& root) {
  if (text.empty()) return simdjson::EMPTY;
  if (parser.max_depth() != kRefusedDepth) {
    if (const auto status = parser.allocate(text.size(), kRefusedDepth); status != simdjson::SUCCESS) return status;
  }
  const auto status = parser.parse(text.data(), text.size()).get(root);
  if (status == simdjson::SUCCESS) return status;
  const std::string widened = with_huge_integers_as_floats(text);
  return widened.size() == text.size() ? status : parser.parse(widened).get(root);
}

}  // namespace

std::optional<Error> parse(std::string_view text, Origin origin, Visit read_root) {
  // The parser keeps its buffers from one text to the next, unless a huge one has swollen them.
  constexpr std::size_t kLargestKept = 1 << 20;
  thread_local dom::parser kept_parser;
  dom::parser single_use_parser;
  dom::parser& parser = text.size() > kLargestKept ? single_use_parser : kept_parser;

  dom::element root;
  const simdjson::error_code status = parse_tree(parser, text, root);
  if (status != simdjson::SUCCESS) return Error{Error::Kind::NotJson, simdjson::error_message(status)};

  try {
    const bool is_inbound = origin == Origin::Inbound;
    read_root(Source{root, is_inbound, is_inbound});
    return std::nullopt;
  } catch (Error& error) {
    return std::move(error);
  }
}

bool is_null(const Source& source) { return source.element.is_null(); }
bool read_bool(const Source& source) { return expect<bool>(source.element, "a boolean"); }
double read_double(const Source& source) { return expect<double>(source.element, "f64"); }
std::string_view read_string(const Source& source) { return expect<std::string_view>(source.element, "a string"); }

std::int64_t read_signed(const Source& source, int bits) {
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max() >> (64 - bits);
  std::int64_t value = 0;
  if (source.element.get(value) != simdjson::SUCCESS || value > largest || value < -largest - 1) {
    fail_integer(source.element, 'i', bits);
  }
  return value;
}

std::uint64_t read_unsigned(const Source& source, int bits) {
  const std::uint64_t largest = std::numeric_limits<std::uint64_t>::max() >> (64 - bits);
  std::uint64_t value = 0;
  if (source.element.get(value) != simdjson::SUCCESS || value > largest) fail_integer(source.element, 'u', bits);
  return value;
}

std::size_t index_of_name(std::string_view name, Names names) {
  const auto found = std::ranges::find(names, name);
  if (found != names.end()) return found - names.begin();
  if (names.size() <= 2) fail("unknown variant `{}`, expected `{}`", name, fmt::join(names, "` or `"));
  fail("unknown variant `{}`, expected one of `{}`", name, fmt::join(names, "`, `"));
}

void read_one_member(const Source& source, Names tags, utils::FunctionRef<void(std::size_t, const Source*)> read_kind) {
  if (std::string_view tag; source.element.get(tag) == simdjson::SUCCESS) {
    read_kind(index_of_name(tag, tags), nullptr);
    return;
  }
  const auto object = expect<dom::object>(source.element, "string or map");
  if (object.size() != 1) fail_value(source.element, "map with a single key");
  const Source payload = source.child(object.begin().value());
  read_kind(index_of_name(object.begin().key(), tags), &payload);
}

std::size_t read_enum(const Source& source, Names names) {
  std::size_t result = 0;
  read_one_member(source, names, [&](std::size_t index, const Source* payload) {
    result = index;
    if (!payload || payload->element.is_null()) return;
    if (expect<dom::object>(payload->element, "unit").size() != 0) fail_type(payload->element, "unit");
  });
  return result;
}

std::optional<std::size_t> read_variant_index(const Source& source, Names names) {
  std::uint64_t index = 0;
  if (source.element.get(index) != simdjson::SUCCESS) return std::nullopt;
  if (index >= names.size()) fail_value(source.element, fmt::format("variant index 0 <= i < {}", names.size()));
  return index;
}

std::size_t list_size(const Source& source) { return expect<dom::array>(source.element, "a sequence").size(); }

void read_list(const Source& source, Visit read_element) {
  for (const dom::element element : expect<dom::array>(source.element, "a sequence")) {
    read_element(source.child(element));
  }
}

void read_tuple(const Source& source, std::size_t size, utils::FunctionRef<void(std::size_t, const Source&)> read_at) {
  dom::array array;
  if (source.element.get(array) != simdjson::SUCCESS)
    fail_type(source.element, fmt::format("a tuple of size {}", size));
  std::size_t index = 0;
  for (const dom::element element : array) {
    if (index == size) fail_too_long(length_of(array), size);
    read_at(index++, source.child(element));
  }
  if (index < size) fail("invalid length {}, expected a tuple of size {}", index, size);
}

void read_map(const Source& source, utils::FunctionRef<void(std::string_view, const Source&)> read_entry) {
  std::vector<MapEntry> entries = distinct_entries(expect<dom::object>(source.element, "a map"));
  if (!source.sorts_maps) std::ranges::sort(entries, {}, &MapEntry::position);
  for (const MapEntry& entry : entries) read_entry(entry.key, source.child(entry.value));
}

void read_record(const Source& source, const RecordTable& table, void* record) {
  RecordReader(source, table, record).read();
}

std::size_t read_type_tag(const Source& source, UnionForm form, Names tags) {
  const std::optional<dom::element> tag = find_type_tag(source, form);
  if (!tag) fail("missing field `{}`", kTypeKey);
  if (form.tagging == Tagging::TypeOrIndex) {
    if (const std::optional<std::size_t> index = read_variant_index(source.child(*tag), tags)) return *index;
  }
  return index_of_name(expect<std::string_view>(*tag, "variant identifier"), tags);
}

void read_tagged_kind(const Source& source, UnionForm form, std::string_view tag, const RecordTable& table,
                      void* kind) {
  RecordReader reader(source, table, kind);
  reader.set_kind(form.name, tag);
  reader.read();
}

void fail_bare_tag() { fail("invalid type: unit variant, expected a variant with a value"); }

void fail_untagged(UnionForm form) { fail("data did not match any variant of untagged enum {}", form.name); }

}  // namespace game::json::detail
