// Searching the short lists of a frame and the client's constant tables.
#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "game/src/json/schema.hpp"

namespace client {

// An absent list reads as an empty one.
template <class Item>
std::span<const Item> items_of(const std::optional<std::vector<Item>>& list) {
  return list ? std::span<const Item>(*list) : std::span<const Item>();
}

constexpr bool holds(const auto& list, const auto& value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// The first item whose `member` equals `value`, or null.
template <class Item, class Member>
constexpr const Item* find_by(const auto& list, Member Item::* member, const auto& value) {
  for (const Item& item : list) {
    if (item.*member == value) return &item;
  }
  return nullptr;
}

template <class Value>
using NamedRow = std::pair<std::string_view, Value>;

template <class Value, std::size_t Size>
constexpr std::optional<Value> look_up(const NamedRow<Value> (&table)[Size], std::string_view name) {
  const NamedRow<Value>* row = find_by(table, &NamedRow<Value>::first, name);
  return row ? std::optional(row->second) : std::nullopt;
}

// The value after this one, and after the last the first again.
template <class Enum>
constexpr Enum next_of(Enum value) {
  return static_cast<Enum>((static_cast<std::size_t>(value) + 1) % game::json::kEnumNames<Enum>.size());
}

// Drops the oldest, which come first.
template <class Item>
void keep_last(std::vector<Item>& list, std::size_t count) {
  if (list.size() > count) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(count));
}

}  // namespace client
