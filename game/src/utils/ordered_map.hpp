// A map that remembers insertion order, which decides hits and ties in the battle.
//
// It is a flat vector: a battle holds about eighty, nearly all empty or tiny, and copies them every tick. Any insertion
// or removal invalidates references, so copy an id or record before calling something that may change its map.
//
// A map of `kIndexedFrom` entries or more, as a server may send with thousands of bodies, also keeps an `IdIndex` of
// their positions, copied with the entries as part of the map's value. A moved-from map is empty, and usable; one moved
// into itself keeps its entries.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/src/namespaces.hpp"
#include "game/src/utils/id_index.hpp"

namespace game::utils {

namespace key_detail {

// Whether two ids are the same text.
inline bool same_text(std::string_view a, std::string_view b) { return a == b; }

}  // namespace key_detail

template <class Value, class Key = std::string>
class OrderedMap {
 public:
  using Entry = std::pair<Key, Value>;
  using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

  // Walks the entries in order, giving each as `std::pair<const Key&, Value&>` (with a const value when `kConst`), so
  // bind them with `auto&&` or `const auto&`. It is random-access as a vector's iterator is, and the standard
  // algorithms take it; the `std::ranges` ones do not in this standard library, which finds no common reference of
  // the pair of references and the stored pair.
  template <bool kConst>
  class Iterator {
    using Stored = std::conditional_t<kConst, const Entry, Entry>;

   public:
    using value_type = Entry;
    using reference = std::pair<const Key&, std::conditional_t<kConst, const Value&, Value&>>;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    struct pointer {
      reference entry;
      const reference* operator->() const { return &entry; }
    };

    Iterator() = default;
    explicit Iterator(Stored* at) : at_(at) {}
    operator Iterator<true>() const  // as a container's iterator converts to its const iterator
      requires(!kConst)
    {
      return Iterator<true>(at_);
    }

    reference operator*() const { return {at_->first, at_->second}; }
    pointer operator->() const { return {**this}; }
    reference operator[](difference_type n) const { return *(*this + n); }

    Iterator& operator++() { return ++at_, *this; }
    Iterator operator++(int) { return Iterator(at_++); }
    Iterator& operator--() { return --at_, *this; }
    Iterator operator--(int) { return Iterator(at_--); }
    Iterator& operator+=(difference_type n) { return at_ += n, *this; }
    Iterator& operator-=(difference_type n) { return at_ -= n, *this; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const Iterator& a, const Iterator& b) = default;
    friend auto operator<=>(const Iterator& a, const Iterator& b) = default;

   private:
    Stored* at_ = nullptr;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  OrderedMap() = default;
  OrderedMap(const OrderedMap&) = default;
  OrderedMap& operator=(const OrderedMap&) = default;
  OrderedMap(OrderedMap&&) noexcept = default;
  // A map moved into itself stays as it was: the entries would otherwise go while the index of them stays.
  OrderedMap& operator=(OrderedMap&& other) noexcept {
    if (this != &other) {
      entries_ = std::move(other.entries_);
      index_ = std::move(other.index_);
    }
    return *this;
  }
  ~OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) insert(key, value);
  }

  // Adopts entries whose keys are known to be distinct.
  static OrderedMap from_distinct(std::vector<Entry> entries) {
    OrderedMap map;
    map.entries_ = std::move(entries);
    map.reindex();
    return map;
  }

  // Null when the key is absent. Of equal keys, which only `from_distinct` can be given, the first counts.
  const Value* find(KeyView key) const {
    const std::size_t at = position_of(key);
    return at < entries_.size() ? &entries_[at].second : nullptr;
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
    const std::size_t at = position_of(key);
    if (at == entries_.size()) return std::nullopt;
    const auto entry = entries_.begin() + static_cast<std::ptrdiff_t>(at);
    std::optional<Value> value(std::move(entry->second));
    entries_.erase(entry);
    reindex();
    return value;
  }

  // Calls `keep(key, value)` once for each entry, in order, and then drops those that it refused. It may change the
  // value it is given and read this map, which holds every entry in its place until the walk ends, but not change it.
  template <class Keep>
  void retain(Keep keep) {
    std::vector<bool> refused;  // sized at the first refusal
    for (std::size_t at = 0; at < entries_.size(); ++at) {
      if (keep(std::as_const(entries_[at].first), entries_[at].second)) continue;
      if (refused.empty()) refused.resize(entries_.size());
      refused[at] = true;
    }
    if (refused.empty()) return;
    auto kept = entries_.begin();
    for (std::size_t at = 0; at < entries_.size(); ++at) {
      if (refused[at]) continue;
      if (kept != entries_.begin() + static_cast<std::ptrdiff_t>(at)) *kept = std::move(entries_[at]);
      ++kept;
    }
    entries_.erase(kept, entries_.end());
    reindex();
  }

  // A copy, safe to walk while the map changes.
  std::vector<Key> keys() const {
    std::vector<Key> keys;
    keys.reserve(entries_.size());
    for (const Entry& entry : entries_) keys.push_back(entry.first);
    return keys;
  }

  void clear() {
    entries_.clear();
    index_.clear();
  }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  iterator begin() { return iterator(entries_.data()); }
  iterator end() { return iterator(entries_.data() + entries_.size()); }
  const_iterator begin() const { return const_iterator(entries_.data()); }
  const_iterator end() const { return const_iterator(entries_.data() + entries_.size()); }

  // Equal maps hold the same keys and values in any order; compare their JSON texts where order matters.
  bool operator==(const OrderedMap& other) const {
    return size() == other.size() && std::all_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
             const Value* value = other.find(entry.first);
             return value && *value == entry.second;
           });
  }

 private:
  // What the index reads keys back from.
  auto key_at() const {
    return [this](std::size_t at) -> KeyView { return entries_[at].first; };
  }

  // The entry's position, or the size when there is none.
  std::size_t position_of(KeyView key) const {
    if (index_.size() != 0) {
      const auto* place = index_.find(key, key_at());
      return place ? place->first : entries_.size();
    }
    for (std::size_t at = 0; at < entries_.size(); ++at) {
      if (entries_[at].first == key) return at;
    }
    return entries_.size();
  }

  void reindex() {
    if (entries_.size() < kIndexedFrom) {
      index_.clear();
    } else {
      index_.build(entries_.size(), key_at());
    }
  }

  Value& append(KeyView key, Value value) {
    entries_.emplace_back(Key(key), std::move(value));
    if (index_.size() != 0) {
      index_.take_in(entries_.back().first, key_at());
    } else if (entries_.size() >= kIndexedFrom) {
      reindex();
    }
    return entries_.back().second;
  }

  std::vector<Entry> entries_;
  // Of every entry, or empty below `kIndexedFrom` of them. Only this map's own operations write its keys, as its
  // iterators give each key read-only; each of them that removes or reorders entries builds the index again, and an
  // append adds to it.
  IdIndex<KeyView> index_;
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
