#include <nlohmann/json.hpp>

#include "protocol/src/wire.hpp"

namespace protocol {
namespace {

// Follows the text as far as it reads, so that a fault further on does not hide what the message was meant to be. As
// in a whole read, of a repeated "type" the last counts, and a list names its kind first.
class TypeFinder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::optional<std::string> found;

  bool null() override { return other_value(); }
  bool boolean(bool) override { return other_value(); }
  bool number_integer(number_integer_t) override { return other_value(); }
  bool number_unsigned(number_unsigned_t) override { return other_value(); }
  bool number_float(number_float_t, const string_t&) override { return other_value(); }
  bool binary(binary_t&) override { return other_value(); }
  bool string(string_t& text) override {
    if (names_kind()) found = std::move(text);
    return next_value();
  }
  bool start_object(std::size_t) override { return enter(Container::Object); }
  bool start_array(std::size_t) override { return enter(Container::List); }
  bool end_object() override { return leave(); }
  bool end_array() override { return leave(); }
  bool key(string_t& name) override {
    at_type_ = depth_ == 1 && name == "type";
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  enum class Container : std::uint8_t { Object, List };

  bool names_kind() const { return depth_ == 1 && (outer_ == Container::Object ? at_type_ : values_in_list_ == 0); }
  bool other_value() {
    if (names_kind()) found.reset();
    return next_value();
  }
  bool next_value() {
    if (depth_ == 1) ++values_in_list_;
    at_type_ = false;
    return true;
  }
  bool enter(Container container) {
    if (depth_ == 0) outer_ = container;
    if (depth_ > 0) other_value();
    ++depth_;
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  Container outer_ = Container::Object;
  bool at_type_ = false;
  std::size_t values_in_list_ = 0;  // of the outermost list
};

}  // namespace

std::optional<std::string> type_of(std::string_view text) {
  TypeFinder finder;
  nlohmann::json::sax_parse(text, &finder);
  return std::move(finder.found);
}

}  // namespace protocol
