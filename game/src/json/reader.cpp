#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <bitset>
#include <charconv>
#include <expected>
#include <limits>

#include "game/src/json/source.hpp"

namespace game::json {

void HugeIntegers::add(std::span<const std::size_t> places, std::string_view text) {
  std::size_t node = 0;
  for (const std::size_t place : places) {
    // In document order a place is never below the last one taken at the same array or object.
    auto& children = nodes_[node].children;
    if (children.empty() || children.back().first != place) {
      children.emplace_back(place, nodes_.size());
      node = nodes_.size();
      nodes_.emplace_back();
    } else {
      node = children.back().second;
    }
  }
  nodes_[node].text = text;
}

std::optional<std::string_view> HugeIntegers::text_at(std::span<const std::size_t> places) const {
  std::size_t node = 0;
  for (const std::size_t place : places) {
    const auto& children = nodes_[node].children;
    const auto child = std::ranges::lower_bound(children, place, {}, &std::pair<std::size_t, std::size_t>::first);
    if (child == children.end() || child->first != place) return std::nullopt;
    node = child->second;
  }
  if (nodes_[node].text.empty()) return std::nullopt;
  return nodes_[node].text;
}

}  // namespace game::json

namespace game::json::detail {
namespace {

namespace dom = simdjson::dom;

constexpr std::string_view kTypeKey = "type";

template <class... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
  throw Error{Error::Kind::WrongShape, fmt::format(format, std::forward<Args>(args)...)};
}

// Asked only on the way to an error: a read that succeeds never looks for its place.
std::optional<std::string_view> huge_integer_text(const Source& source) {
  if (!source.huge_integers || source.huge_integers->empty() || !source.element.is_double()) return std::nullopt;
  std::vector<std::size_t> places;
  for (const Source* value = &source; value->parent; value = value->parent) places.push_back(value->position);
  std::ranges::reverse(places);
  return source.huge_integers->text_at(places);
}

// A float that stands for an integer beyond 64 bits in the text is described as that integer.
std::string describe_found(const Source& source) {
  const dom::element element = source.element;
  std::string text;
  switch (element.type()) {
    case dom::element_type::BOOL: return fmt::format("boolean `{}`", element.get_bool().value_unsafe());
    case dom::element_type::INT64: return fmt::format("integer `{}`", element.get_int64().value_unsafe());
    case dom::element_type::UINT64: return fmt::format("integer `{}`", element.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE:
      if (const std::optional<std::string_view> huge = huge_integer_text(source))
        return fmt::format("integer `{}`", *huge);
      write_double(text, element.get_double().value_unsafe());
      return fmt::format("floating point `{}`", text);
    case dom::element_type::STRING: write_string(text, element.get_string().value_unsafe()); return "string " + text;
    case dom::element_type::ARRAY: return "sequence";
    case dom::element_type::OBJECT: return "map";
    default: return "unit value";
  }
}

[[noreturn]] void fail_type(const Source& found, std::string_view expected) {
  fail("invalid type: {}, expected {}", describe_found(found), expected);
}

[[noreturn]] void fail_value(const Source& found, std::string_view expected) {
  fail("invalid value: {}, expected {}", describe_found(found), expected);
}

template <class T>
T expect(const Source& source, std::string_view expected) {
  T value{};
  if (source.element.get(value) != simdjson::SUCCESS) fail_type(source, expected);
  return value;
}

[[noreturn]] void fail_integer(const Source& source, char sign, int bits) {
  const std::string expected = fmt::format("{}{}", sign, bits);
  const dom::element element = source.element;
  if (element.is_int64() || element.is_uint64() || huge_integer_text(source)) fail_value(source, expected);
  fail_type(source, expected);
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
      fail_type(source_, display_name());
    }
  }

 private:
  // The members of an embedded record are looked at only once the record's own have been read and found complete.
  void read_object(dom::object object) {
    std::bitset<RecordTable::kMaxMembers> seen;
    read_fields(object, Members::Own, seen);
    fail_unless_complete(Members::Own, seen);
    if (!table_.embeds_record) return;
    read_fields(object, Members::Embedded, seen);
    fail_unless_complete(Members::Embedded, seen);
  }

  enum class Members : std::uint8_t { Own, Embedded };

  void read_fields(dom::object object, Members which, std::bitset<RecordTable::kMaxMembers>& seen) {
    const std::size_t count = table_.members.size();
    const bool embedded = which == Members::Embedded;
    std::size_t likely = 0;
    std::size_t position = 0;
    for (auto field = object.begin(); field != object.end(); ++field, ++position) {
      const std::size_t index = find_member(field.key(), likely);
      if (index == count || table_.members[index].is_embedded != embedded) continue;
      if (seen[index] && !source_.last_member_wins) fail("duplicate field `{}`", field.key());
      seen[index] = true;
      likely = index + 1;
      try {
        read_member(index, field.value(), position);
      } catch (const Error&) {
        if (!source_.last_member_wins || !is_repeated_later(field, object.end())) throw;
      }
    }
  }

  void fail_unless_complete(Members which, const std::bitset<RecordTable::kMaxMembers>& seen) const {
    const bool embedded = which == Members::Embedded;
    for (std::size_t i = 0; i < table_.members.size(); ++i) {
      const Member& member = table_.members[i];
      if (member.is_embedded == embedded && !seen[i] && member.presence == Presence::Required) {
        fail("missing field `{}`", member.name);
      }
    }
  }

  void read_array(dom::array array) {
    const std::size_t count = table_.members.size();
    const std::size_t tags = tag_.empty() ? 0 : 1;
    auto element = std::next(array.begin(), static_cast<std::ptrdiff_t>(tags));
    for (std::size_t i = 0; i < count; ++i) {
      if (element != array.end()) {
        read_member(i, *element, tags + i);
        ++element;
      } else if (table_.members[i].presence != Presence::Defaulted) {
        fail_length(i);
      }
    }
    if (element != array.end()) fail_longer_than_record(length_of(array) - tags);
  }

  [[noreturn]] void fail_longer_than_record(std::size_t given) const {
    if (table_.names_itself_when_too_long) fail_length(given);
    fail_too_long(given, table_.members.size());
  }

  [[noreturn]] void fail_length(std::size_t given) const {
    fail("invalid length {}, expected {} with {}", given, display_name(), count_of_elements(table_.members.size()));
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

  void read_member(std::size_t index, dom::element value, std::size_t position) {
    const Member& member = table_.members[index];
    if (member.longest_text) refuse_longer_texts(value, member.name, *member.longest_text);
    member.read(source_.child(value, position), record_ + member.offset);
  }

  // Only the texts that the member's own bound is about; anything else is left for its read to judge.
  static void refuse_longer_texts(dom::element value, std::string_view name, std::size_t longest) {
    const auto check = [&](std::string_view text) {
      if (text.size() > longest)
        fail("invalid length {}, expected at most {} bytes in `{}`", text.size(), longest, name);
    };
    if (std::string_view text; value.get(text) == simdjson::SUCCESS) {
      check(text);
    } else if (dom::array list; value.get(list) == simdjson::SUCCESS) {
      for (const dom::element element : list) {
        if (element.get(text) == simdjson::SUCCESS) check(text);
      }
    } else if (dom::object map; value.get(map) == simdjson::SUCCESS) {
      for (const dom::key_value_pair entry : map) check(entry.key);
    }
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

struct TypeTag {
  dom::element value;
  std::size_t position = 0;
};

std::optional<TypeTag> find_type_tag(const Source& source, UnionForm form) {
  std::optional<TypeTag> tag;
  if (dom::object object; source.element.get(object) == simdjson::SUCCESS) {
    std::size_t position = 0;
    for (const auto [key, value] : object) {
      if (key == kTypeKey) {
        if (tag && !source.last_member_wins) fail("duplicate field `{}`", kTypeKey);
        tag = TypeTag{value, position};
      }
      ++position;
    }
  } else if (dom::array array; source.element.get(array) == simdjson::SUCCESS) {
    if (array.begin() != array.end()) tag = TypeTag{*array.begin(), 0};
  } else {
    fail_type(source, fmt::format("internally tagged enum {}", form.name));
  }
  return tag;
}

struct MapEntry {
  std::string_view key;
  dom::element value;
  std::size_t position = 0;        // of the key's first appearance
  std::size_t value_position = 0;  // of the value taken
};

// Sorted by key. A repeated key keeps its first position and its last value.
std::vector<MapEntry> distinct_entries(dom::object object) {
  std::vector<MapEntry> entries;
  entries.reserve(object.size());
  for (const auto [key, value] : object) entries.push_back({key, value, entries.size(), entries.size()});
  std::ranges::sort(entries, {}, [](const MapEntry& entry) { return std::pair(entry.key, entry.position); });

  std::size_t kept = 0;
  for (const MapEntry& entry : entries) {
    if (kept > 0 && entries[kept - 1].key == entry.key) {
      entries[kept - 1].value = entry.value;
      entries[kept - 1].value_position = entry.value_position;
    } else {
      entries[kept++] = entry;
    }
  }
  entries.resize(kept);
  return entries;
}

// The parser counts an empty array or object as one level less than one that holds a value.
constexpr std::size_t kDeepestLevel = 127;

bool is_json_number(std::string_view token) {
  const auto skip_digits = [&] {
    const std::size_t digits = std::min(token.find_first_not_of("0123456789"), token.size());
    token.remove_prefix(digits);
    return digits > 0;
  };
  if (token.starts_with('-')) token.remove_prefix(1);
  if (token.starts_with('0')) {
    token.remove_prefix(1);
  } else if (!skip_digits()) {
    return false;
  }
  if (token.starts_with('.')) {
    token.remove_prefix(1);
    if (!skip_digits()) return false;
  }
  if (token.starts_with('e') || token.starts_with('E')) {
    token.remove_prefix(1);
    if (token.starts_with('+') || token.starts_with('-')) token.remove_prefix(1);
    if (!skip_digits()) return false;
  }
  return token.empty();
}

bool is_integer_beyond_64_bits(std::string_view number) {
  if (number.find_first_of(".eE") != std::string_view::npos) return false;
  const auto overflows = [&](auto value) {
    return std::from_chars(number.begin(), number.end(), value).ec == std::errc::result_out_of_range;
  };
  return number.starts_with('-') ? overflows(std::int64_t{}) : overflows(std::uint64_t{});
}

// The power of ten of a number's first significant digit; none for a zero.
std::optional<std::int64_t> decimal_magnitude(std::string_view number) {
  constexpr std::int64_t kFarBeyondAnyDouble = 1'000'000'000;
  if (number.starts_with('-')) number.remove_prefix(1);
  const std::size_t exponent_at = std::min(number.find_first_of("eE"), number.size());
  std::int64_t exponent = 0;
  if (exponent_at < number.size()) {
    std::string_view digits = number.substr(exponent_at + 1);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    if (std::from_chars(digits.begin(), digits.end(), exponent).ec != std::errc{}) exponent = kFarBeyondAnyDouble;
    exponent = std::min(exponent, kFarBeyondAnyDouble) * (negative ? -1 : 1);
  }
  const std::string_view mantissa = number.substr(0, exponent_at);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  if (mantissa.substr(0, point) != "0") return static_cast<std::int64_t>(point) - 1 + exponent;
  const std::size_t first_digit = mantissa.find_first_not_of('0', point + 1);
  if (first_digit == std::string_view::npos) return std::nullopt;
  return exponent - static_cast<std::int64_t>(first_digit - point);
}

// Too large, that is: one too close to zero reads as zero.
bool is_beyond_double(std::string_view number) {
  double value = 0.0;
  if (std::from_chars(number.begin(), number.end(), value).ec != std::errc::result_out_of_range) return false;
  const std::optional<std::int64_t> magnitude = decimal_magnitude(number);
  return magnitude && *magnitude >= 0;
}

// The length of the string or number with which `text` begins; 1 for anything else.
std::size_t token_length(std::string_view text) {
  if (!text.starts_with('"')) return std::clamp<std::size_t>(text.find_first_not_of("0123456789+-.eE"), 1, text.size());
  std::size_t end = 1;
  while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
  return std::min(end + 1, text.size());
}

// The parser refuses a whole text for one number that it cannot hold, although the text is JSON. An integer beyond
// 64 bits is as good a float as any other number; a number beyond a double's range makes the text unreadable, but is
// given as 0 here so that the rest of the text is still checked.
struct Rewritten {
  std::string text;
  HugeIntegers huge_integers;  // quoting the original text
  std::optional<std::string_view> beyond_double;
};

Rewritten with_numbers_the_parser_holds(std::string_view text) {
  Rewritten rewritten;
  std::vector<std::size_t> places;  // of the values now read in the arrays and objects open here
  while (!text.empty()) {
    const std::string_view token = text.substr(0, token_length(text));
    text.remove_prefix(token.size());
    if (token == "[" || token == "{") {
      places.push_back(0);
    } else if ((token == "]" || token == "}") && !places.empty()) {
      places.pop_back();
    } else if (token == "," && !places.empty()) {
      ++places.back();
    }
    if (!is_json_number(token)) {
      rewritten.text += token;
    } else if (is_beyond_double(token)) {
      if (!rewritten.beyond_double) rewritten.beyond_double = token;
      rewritten.text += '0';
    } else {
      rewritten.text += token;
      if (!is_integer_beyond_64_bits(token)) continue;
      rewritten.text += ".0";
      rewritten.huge_integers.add(places, token);
    }
  }
  return rewritten;
}

bool holds_empty_level_beyond_deepest(dom::element element, std::size_t level) {
  const auto is_nested = [](dom::element value) { return value.is_array() || value.is_object(); };
  if (dom::array array; element.get(array) == simdjson::SUCCESS) {
    if (array.begin() == array.end()) return level > kDeepestLevel;
    return std::ranges::any_of(array, [&](dom::element value) {
      return is_nested(value) && holds_empty_level_beyond_deepest(value, level + 1);
    });
  }
  if (dom::object object; element.get(object) == simdjson::SUCCESS) {
    if (object.begin() == object.end()) return level > kDeepestLevel;
    return std::ranges::any_of(object, [&](const dom::key_value_pair& member) {
      return is_nested(member.value) && holds_empty_level_beyond_deepest(member.value, level + 1);
    });
  }
  return false;
}

simdjson::error_code parse_with_depth(dom::parser& parser, std::string_view text, std::size_t depth,
                                      dom::element& root) {
  if (parser.max_depth() != depth) {
    if (const auto status = parser.allocate(text.size(), depth); status != simdjson::SUCCESS) return status;
  }
  return parser.parse(text.data(), text.size()).get(root);
}

// With the parser's own limit at the deepest level, it refuses a value held there; a text that goes that deep is
// parsed again with room for one more level and then searched for an empty array or object on it.
simdjson::error_code parse_levels(dom::parser& parser, dom::parser& deep_parser, std::string_view text,
                                  dom::element& root) {
  const auto status = parse_with_depth(parser, text, kDeepestLevel, root);
  if (status != simdjson::DEPTH_ERROR) return status;
  const auto deep_status = parse_with_depth(deep_parser, text, kDeepestLevel + 1, root);
  if (deep_status == simdjson::SUCCESS && holds_empty_level_beyond_deepest(root, 1)) return simdjson::DEPTH_ERROR;
  return deep_status;
}

struct Parsed {
  dom::element root;
  HugeIntegers huge_integers;
};

std::expected<Parsed, Error> parse_tree(dom::parser& parser, dom::parser& deep_parser, std::string_view text) {
  const auto not_json = [](simdjson::error_code status) {
    return std::unexpected(Error{Error::Kind::NotJson, simdjson::error_message(status)});
  };
  if (text.empty()) return not_json(simdjson::EMPTY);
  Parsed parsed;
  const auto status = parse_levels(parser, deep_parser, text, parsed.root);
  if (status == simdjson::SUCCESS) return parsed;

  Rewritten rewritten = with_numbers_the_parser_holds(text);
  if (rewritten.text == text) return not_json(status);
  if (const auto again = parse_levels(parser, deep_parser, rewritten.text, parsed.root); again != simdjson::SUCCESS) {
    return not_json(again);
  }
  if (rewritten.beyond_double) {
    return std::unexpected(Error{Error::Kind::WrongShape,
                                 fmt::format("invalid value: number `{}`, expected a number within the range of f64",
                                             *rewritten.beyond_double)});
  }
  parsed.huge_integers = std::move(rewritten.huge_integers);
  return parsed;
}

}  // namespace

std::optional<Error> parse(std::string_view text, Origin origin, Visit read_root) {
  // The parser keeps its buffers from one text to the next, unless a huge one has swollen them.
  constexpr std::size_t kLargestKept = 1 << 20;
  thread_local dom::parser kept_parser;
  dom::parser single_use_parser;
  dom::parser deep_parser;
  dom::parser& parser = text.size() > kLargestKept ? single_use_parser : kept_parser;

  std::expected<Parsed, Error> parsed = parse_tree(parser, deep_parser, text);
  if (!parsed) return std::move(parsed.error());

  try {
    const bool is_inbound = origin == Origin::Inbound;
    read_root(Source{parsed->root, is_inbound, is_inbound, &parsed->huge_integers});
    return std::nullopt;
  } catch (Error& error) {
    return std::move(error);
  }
}

bool is_null(const Source& source) { return source.element.is_null(); }
bool read_bool(const Source& source) { return expect<bool>(source, "a boolean"); }
double read_double(const Source& source) { return expect<double>(source, "f64"); }
std::string_view read_string(const Source& source) { return expect<std::string_view>(source, "a string"); }

std::int64_t read_signed(const Source& source, int bits) {
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max() >> (64 - bits);
  std::int64_t value = 0;
  if (source.element.get(value) != simdjson::SUCCESS || value > largest || value < -largest - 1) {
    fail_integer(source, 'i', bits);
  }
  return value;
}

std::uint64_t read_unsigned(const Source& source, int bits) {
  const std::uint64_t largest = std::numeric_limits<std::uint64_t>::max() >> (64 - bits);
  std::uint64_t value = 0;
  if (source.element.get(value) != simdjson::SUCCESS || value > largest) fail_integer(source, 'u', bits);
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
  const auto object = expect<dom::object>(source, "string or map");
  if (object.size() != 1) fail_value(source, "map with a single key");
  const Source payload = source.child(object.begin().value(), 0);
  read_kind(index_of_name(object.begin().key(), tags), &payload);
}

std::size_t read_enum(const Source& source, Names names) {
  std::size_t result = 0;
  read_one_member(source, names, [&](std::size_t index, const Source* payload) {
    result = index;
    if (!payload || payload->element.is_null()) return;
    if (expect<dom::object>(*payload, "unit").size() != 0) fail_type(*payload, "unit");
  });
  return result;
}

std::optional<std::size_t> read_variant_index(const Source& source, Names names) {
  std::uint64_t index = 0;
  if (source.element.get(index) != simdjson::SUCCESS) return std::nullopt;
  if (index >= names.size()) fail_value(source, fmt::format("variant index 0 <= i < {}", names.size()));
  return index;
}

std::size_t list_size(const Source& source) { return expect<dom::array>(source, "a sequence").size(); }

void read_list(const Source& source, Visit read_element) {
  std::size_t position = 0;
  for (const dom::element element : expect<dom::array>(source, "a sequence")) {
    read_element(source.child(element, position++));
  }
}

void read_tuple(const Source& source, std::size_t size, utils::FunctionRef<void(std::size_t, const Source&)> read_at) {
  dom::array array;
  if (source.element.get(array) != simdjson::SUCCESS) fail_type(source, fmt::format("a tuple of size {}", size));
  std::size_t index = 0;
  for (const dom::element element : array) {
    if (index == size) fail_too_long(length_of(array), size);
    read_at(index, source.child(element, index));
    ++index;
  }
  if (index < size) fail("invalid length {}, expected a tuple of size {}", index, size);
}

void read_map(const Source& source, utils::FunctionRef<void(std::string_view, const Source&)> read_entry) {
  std::vector<MapEntry> entries = distinct_entries(expect<dom::object>(source, "a map"));
  if (!source.sorts_maps) std::ranges::sort(entries, {}, &MapEntry::position);
  for (const MapEntry& entry : entries) read_entry(entry.key, source.child(entry.value, entry.value_position));
}

void read_record(const Source& source, const RecordTable& table, void* record) {
  RecordReader(source, table, record).read();
}

std::size_t read_type_tag(const Source& source, UnionForm form, Names tags) {
  const std::optional<TypeTag> tag = find_type_tag(source, form);
  if (!tag) fail("missing field `{}`", kTypeKey);
  const Source tag_source = source.child(tag->value, tag->position);
  if (form.tagging == Tagging::TypeOrIndex) {
    if (const std::optional<std::size_t> index = read_variant_index(tag_source, tags)) return *index;
  }
  return index_of_name(expect<std::string_view>(tag_source, "variant identifier"), tags);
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
