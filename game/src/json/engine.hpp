// The part of the codec that is compiled once: table-driven readers and writers that know no record's type.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/src/json/schema.hpp"
#include "game/src/utils/function_ref.hpp"

namespace game::json {

enum class Origin : std::uint8_t {
  Direct,   // a repeated member is an error; maps keep document order
  Inbound,  // a message from a peer: the last of a repeated member wins; maps are sorted by key
};

struct Error {
  // A number beyond a double's range is JSON, so a text that holds one is of the wrong shape.
  enum class Kind : std::uint8_t { NotJson, WrongShape };
  Kind kind = Kind::WrongShape;
  std::string message;
};

// One value of a parsed text, valid during the read.
struct Source;

enum class Presence : std::uint8_t { Required, OptionalSlot, Defaulted };

struct Member {
  std::string_view name;
  std::size_t offset = 0;  // in bytes, within the record
  Presence presence = Presence::Required;
  void (*read)(const Source&, void*) = nullptr;
  void (*write)(std::string&, const void*) = nullptr;
  bool (*is_omitted)(const void*) = nullptr;  // null when always written
  bool is_embedded = false;                   // read after the record's own members, and required after them
  std::optional<std::size_t> longest_text;    // Longest's bound, if any
};

struct RecordTable {
  static constexpr std::size_t kMaxMembers = 128;
  std::string_view name;
  std::vector<Member> members;
  bool has_array_form = true;
  bool embeds_record = false;
  bool keeps_map_order = false;
  bool names_itself_when_too_long = false;  // otherwise a too long array expects "<n> elements in sequence"
};

// Readers throw Error; `parse` turns it back into a value.
namespace detail {

using Names = std::span<const std::string_view>;
using Visit = utils::FunctionRef<void(const Source&)>;

std::optional<Error> parse(std::string_view text, Origin origin, Visit read_root);

bool is_null(const Source& source);
bool read_bool(const Source& source);
double read_double(const Source& source);
std::int64_t read_signed(const Source& source, int bits);
std::uint64_t read_unsigned(const Source& source, int bits);
std::string_view read_string(const Source& source);
std::size_t read_enum(const Source& source, Names names);
// None unless the value is a whole number from 0 up.
std::optional<std::size_t> read_variant_index(const Source& source, Names names);
std::size_t index_of_name(std::string_view name, Names names);
std::size_t list_size(const Source& source);
void read_list(const Source& source, Visit read_element);
void read_tuple(const Source& source, std::size_t size, utils::FunctionRef<void(std::size_t, const Source&)> read_at);
void read_map(const Source& source, utils::FunctionRef<void(std::string_view, const Source&)> read_entry);
void read_record(const Source& source, const RecordTable& table, void* record);

std::size_t read_type_tag(const Source& source, UnionForm form, Names tags);
void read_tagged_kind(const Source& source, UnionForm form, std::string_view tag, const RecordTable& table, void* kind);
// The payload is null for a bare "tag".
void read_one_member(const Source& source, Names tags, utils::FunctionRef<void(std::size_t, const Source*)> read_kind);
[[noreturn]] void fail_bare_tag();
[[noreturn]] void fail_untagged(UnionForm form);

void write_double(std::string& text, double value);
void write_float(std::string& text, float value);
void write_signed(std::string& text, std::int64_t value);
void write_unsigned(std::string& text, std::uint64_t value);
void write_string(std::string& text, std::string_view value);
// A comma, unless the array or object has only just been opened.
void write_separator(std::string& text);
void write_key(std::string& text, std::string_view key);
void write_members(std::string& text, const RecordTable& table, const void* record);

}  // namespace detail
}  // namespace game::json
