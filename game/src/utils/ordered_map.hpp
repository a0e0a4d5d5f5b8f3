// A map that remembers insertion order, which decides hits and ties in the battle.
//
// It is a flat vector: a battle holds about eighty, nearly all empty or tiny, and copies them every tick. Any insertion
// or removal invalidates references, so copy an id or record before calling something that may change its map.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/src/namespaces.hpp"

namespace game::utils {

template <class Value, class Key = std::string>
class OrderedMap {
 public:
  using Entry = std::pair<Key, Value>;
  using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) insert(key, value);
  }

  // Adopts entries whose keys are known to be distinct.
  static OrderedMap from_distinct(std::vector<Entry> entries) {
    OrderedMap map;
    map.entries_ = std::move(entries);
    return map;
  }

  // Null when the key is absent.
  const Value* find(KeyView key) const {
    for (const Entry& entry : entries_) {
      if (entry.first == key) return &entry.second;
    }
    return nullptr;
  }
  Value* find(KeyView key) { return const_cast<Value*>(std::as_const(*this).find(key)); }

  bool contains(KeyView key) const { return find(key) != nullptr; }

  std::optional<Value> get(KeyView key) const {
    const Value* value = find(key);
    return value ? std::optional<Value>(*value) : std::nullopt;
  }
  Value value_or(KeyView key, const Value& fallback) const {
    const Value* value = find(key);
    return value ? *value : fallback;
  }

  // Inserts or replaces. A key that is already there keeps its place.
  Value& insert(KeyView key, Value value) {
    if (Value* present = find(key)) return *present = std::move(value);
    return append(key, std::move(value));
  }
  Value& find_or_insert(KeyView key, Value initial) {
    Value* present = find(key);
    return present ? *present : append(key, std::move(initial));
  }
  Value& operator[](KeyView key) {
    Value* present = find(key);
    return present ? *present : append(key, Value{});
  }

  // Removal keeps the order of the rest.
  bool erase(KeyView key) { return take(key).has_value(); }
  std::optional<Value> take(KeyView key) {
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
      if (entry->first != key) continue;
      std::optional<Value> value(std::move(entry->second));
      entries_.erase(entry);
      return value;
    }
    return std::nullopt;
  }

  // Calls `keep(key, value)` once for each entry, in order; it may change the value but not this map.
  template <class Keep>
  void retain(Keep keep) {
    auto kept = entries_.begin();
    for (Entry& entry : entries_) {
      if (!keep(std::as_const(entry.first), entry.second)) continue;
      if (&*kept != &entry) *kept = std::move(entry);
      ++kept;
    }
    entries_.erase(kept, entries_.end());
  }

  // A copy, safe to walk while the map changes.
  std::vector<Key> keys() const {
    std::vector<Key> keys;
    keys.reserve(entries_.size());
    for (const Entry& entry : entries_) keys.push_back(entry.first);
    return keys;
  }

  // Makes this map hold what `other` holds, in its order, each entry by `copy(to, from)` into the entry already in its
  // place, so that the room both keys and values hold is reused.
  template <class Copy>
  void copy_entries_from(const OrderedMap& other, Copy copy) {
    const std::size_t shared = std::min(entries_.size(), other.entries_.size());
    if (shared < entries_.size())
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(shared), entries_.end());
    for (std::size_t i = 0; i < shared; ++i) copy(entries_[i], other.entries_[i]);
    if (shared < other.entries_.size()) {
      entries_.insert(entries_.end(), other.entries_.begin() + static_cast<std::ptrdiff_t>(shared),
                      other.entries_.end());
    }
  }

  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // Equal maps hold the same keys and values in any order; compare their JSON texts where order matters.
  bool operator==(const OrderedMap& other) const {
    return size() == other.size() && std::all_of(begin(), end(), [&](const Entry& entry) {
             const Value* value = other.find(entry.first);
             return value && *value == entry.second;
           });
  }

 private:
  Value& append(KeyView key, Value value) { return entries_.emplace_back(Key(key), std::move(value)).second; }

  std::vector<Entry> entries_;
};

// Takes `elapsed` off every timer and drops those that reach zero.
template <class Key>
void count_down(OrderedMap<double, Key>& timers, double elapsed) {
  timers.retain([&](const Key&, double& remaining) {
    remaining -= elapsed;
    return remaining > 0.0;
  });
}

}  // namespace game::utils
