#include "game/src/json/value.hpp"

#include "game/src/json/source.hpp"

namespace game::json {
namespace {

Value convert(simdjson::dom::element element) {
  using Type = simdjson::dom::element_type;
  switch (element.type()) {
    case Type::BOOL: return element.get_bool().value_unsafe();
    case Type::DOUBLE: return element.get_double().value_unsafe();
    case Type::STRING: return std::string(element.get_string().value_unsafe());
    case Type::INT64:
    case Type::UINT64:
      if (element.is_uint64()) return element.get_uint64().value_unsafe();
      return element.get_int64().value_unsafe();
    case Type::ARRAY: {
      Value list = Value::array();
      for (const simdjson::dom::element item : simdjson::dom::array(element)) list.push_back(convert(item));
      return list;
    }
    case Type::OBJECT: {
      Value object = Value::object();
      for (const auto [key, item] : simdjson::dom::object(element)) object[std::string(key)] = convert(item);
      return object;
    }
    default: return nullptr;
  }
}

}  // namespace

void Form<Value>::read(const Source& source, Value& value) { value = convert(source.element); }

void Form<Value>::write(std::string& text, const Value& value) {
  switch (value.type()) {
    case Value::value_t::boolean: Form<bool>::write(text, value.get<bool>()); break;
    case Value::value_t::number_integer: detail::write_signed(text, value.get<std::int64_t>()); break;
    case Value::value_t::number_unsigned: detail::write_unsigned(text, value.get<std::uint64_t>()); break;
    case Value::value_t::number_float: detail::write_double(text, value.get<double>()); break;
    case Value::value_t::string: detail::write_string(text, value.get_ref<const std::string&>()); break;
    case Value::value_t::array: detail::write_list(text, value); break;
    case Value::value_t::object:
      detail::write_map<std::string, Value>(text, value.get_ref<const Value::object_t&>());
      break;
    default: text += "null";
  }
}

std::string write_pretty(const Value& value) { return value.dump(2, ' ', false, Value::error_handler_t::replace); }

}  // namespace game::json
