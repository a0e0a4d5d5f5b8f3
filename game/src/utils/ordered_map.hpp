// A map that remembers insertion order, which decides hits and ties in the battle.
//
// It is a flat vector: a battle holds about eighty, nearly all empty or tiny, and copies them every tick. Any insertion
// or removal invalidates references, so copy an id or record before calling something that may change its map.
//
// A map of many entries also keeps a hash table of their positions, so that finding one does not grow with their
// number. It is part of the map's value: a copy carries it, and every change of the entries keeps it right. Keys are
// never changed in place.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/src/namespaces.hpp"

namespace game::utils {

namespace key_detail {

[[gnu::always_inline]] inline std::uint64_t word_at(std::string_view text, std::size_t at) {
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// Ids are short and tend to differ in their last characters ("p1", "p2"), so those are compared first.
[[gnu::always_inline]] inline bool same_text(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  if (size < sizeof(std::uint64_t)) {
    for (std::size_t i = size; i-- > 0;) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  const std::size_t last = size - sizeof(std::uint64_t);
  if (word_at(a, last) != word_at(b, last)) return false;
  for (std::size_t at = 0; at < last; at += sizeof(std::uint64_t)) {
    if (word_at(a, at) != word_at(b, at)) return false;
  }
  return true;
}

// Spreads every bit of the number over all the bits of the result.
inline std::uint64_t scrambled(std::uint64_t hash) {
  hash ^= hash >> 33U;
  hash *= 0xFF51AFD7ED558CCDULL;
  hash ^= hash >> 33U;
  hash *= 0xC4CEB9FE1A85EC53ULL;
  hash ^= hash >> 33U;
  return hash;
}

// Every character counts, eight at a time. A short id and its length fit in one word, which one multiplication
// spreads over the high half and a shift folds back into the low bits that pick a slot.
[[gnu::always_inline]] inline std::size_t text_hash(std::string_view text) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
  if (text.size() < sizeof(std::uint64_t)) {
    std::uint64_t word = text.size();
    for (const char c : text) word = (word << 8U) | static_cast<unsigned char>(c);
    word *= kMix;
    return word ^ (word >> 29U);
  }
  std::uint64_t hash = text.size() * kMix;
  const auto mix = [&](std::uint64_t word) { hash = scrambled(hash ^ word); };
  const std::size_t last = text.size() - sizeof(std::uint64_t);
  for (std::size_t at = 0; at < last; at += sizeof(std::uint64_t)) mix(word_at(text, at));
  mix(word_at(text, last));
  return hash;
}

}  // namespace key_detail

template <class Value, class Key = std::string>
class OrderedMap {
 public:
  using Entry = std::pair<Key, Value>;
  using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) insert(key, value);
  }
  OrderedMap(const OrderedMap& other)
      : entries_(other.begin(), other.end()), slots_(other.slots_), size_(other.size_) {}
  OrderedMap(OrderedMap&& other) noexcept
      : entries_(std::move(other.entries_)), slots_(std::move(other.slots_)), size_(std::exchange(other.size_, 0)) {
    other.entries_.clear();
    other.slots_.clear();
  }
  // Each entry is assigned into the one in its place, and a key only where it differs: most copies are of a map into an
  // earlier copy of itself, nearly always empty or with the same keys.
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      copy_entries_from(other, [](Entry& to, const Entry& from) {
        copy_key(to.first, from.first);
        to.second = from.second;
      });
    }
    return *this;
  }
  OrderedMap& operator=(OrderedMap&& other) noexcept {
    if (this != &other) {
      entries_ = std::move(other.entries_);
      slots_ = std::move(other.slots_);
      size_ = std::exchange(other.size_, 0);
      other.entries_.clear();
      other.slots_.clear();
    }
    return *this;
  }
  ~OrderedMap() = default;

  // Adopts entries whose keys are known to be distinct.
  static OrderedMap from_distinct(std::vector<Entry> entries) {
    OrderedMap map;
    map.entries_ = std::move(entries);
    map.size_ = map.entries_.size();
    map.reindex();
    return map;
  }

  // Null when the key is absent. Of equal keys, which only `from_distinct` can be given, the first counts.
  const Value* find(KeyView key) const {
    if (!slots_.empty()) return hashed_find(key);
    for (const Entry& entry : *this) {
      if (same_key(entry.first, key)) return &entry.second;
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

  // Removal keeps the order of the rest. An erased entry is kept aside whole, for a later insertion or copy to fill.
  bool erase(KeyView key) {
    const std::size_t at = position_of(key);
    if (at == size_) return false;
    std::rotate(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                entries_.begin() + static_cast<std::ptrdiff_t>(at + 1), end());
    --size_;
    if (!slots_.empty()) reindex();
    return true;
  }
  std::optional<Value> take(KeyView key) {
    const std::size_t at = position_of(key);
    if (at == size_) return std::nullopt;
    const auto entry = entries_.begin() + static_cast<std::ptrdiff_t>(at);
    std::optional<Value> value(std::move(entry->second));
    entries_.erase(entry);
    --size_;
    if (!slots_.empty()) reindex();
    return value;
  }

  // Calls `keep(key, value)` once for each entry, in order; it may change the value but not this map. The entries let
  // go are kept aside whole.
  template <class Keep>
  void retain(Keep keep) {
    auto kept = begin();
    for (auto entry = begin(); entry != end(); ++entry) {
      if (!keep(std::as_const(entry->first), entry->second)) continue;
      if (kept != entry) std::iter_swap(kept, entry);
      ++kept;
    }
    if (kept == end()) return;
    size_ = static_cast<std::size_t>(kept - begin());
    if (!slots_.empty()) reindex();
  }

  // A copy, safe to walk while the map changes.
  std::vector<Key> keys() const {
    std::vector<Key> keys;
    keys.reserve(size_);
    for (const Entry& entry : *this) keys.push_back(entry.first);
    return keys;
  }

  // Makes this map hold what `other` holds, in its order, each entry by `copy(to, from)` into the entry already in its
  // place, so that the room both keys and values hold is reused. Entries that a smaller map leaves over are kept aside,
  // out of sight, for a later copy or insertion to fill, so that a map copied now smaller, now larger, allocates once.
  template <class Copy>
  [[gnu::always_inline]] void copy_entries_from(const OrderedMap& other, Copy copy) {
    if (other.size_ == 0) {
      // Most maps are empty on both sides, and then nothing is written.
      size_ = 0;
      if (!slots_.empty()) slots_.clear();
      return;
    }
    copy_held_entries_from(other, copy);
  }

  void clear() {
    entries_.clear();
    slots_.clear();
    size_ = 0;
  }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.begin() + static_cast<std::ptrdiff_t>(size_); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.begin() + static_cast<std::ptrdiff_t>(size_); }

  // Equal maps hold the same keys and values in any order; compare their JSON texts where order matters.
  bool operator==(const OrderedMap& other) const {
    return size() == other.size() && std::all_of(begin(), end(), [&](const Entry& entry) {
             const Value* value = other.find(entry.first);
             return value && *value == entry.second;
           });
  }

 private:
  template <class Copy>
  void copy_held_entries_from(const OrderedMap& other, Copy copy) {
    const std::size_t held = std::min(entries_.size(), other.size_);
    for (std::size_t i = 0; i < held; ++i) copy(entries_[i], other.entries_[i]);
    if (held < other.size_)
      entries_.insert(entries_.end(), other.begin() + static_cast<std::ptrdiff_t>(held), other.end());
    size_ = other.size_;
    // The same keys in the same places.
    if (other.slots_.empty()) {
      slots_.clear();
    } else {
      slots_ = other.slots_;
    }
  }

  // Below this, comparing every key is cheaper than hashing one.
  static constexpr std::size_t kIndexedFrom = 16;

  [[gnu::always_inline]] static bool same_key(const Key& key, KeyView other) {
    if constexpr (std::is_same_v<Key, std::string>) {
      return key_detail::same_text(key, other);
    } else {
      return key == other;
    }
  }
  static std::size_t hash_of(KeyView key) {
    if constexpr (std::is_same_v<Key, std::string>) {
      return key_detail::text_hash(key);
    } else {
      return key_detail::scrambled(std::hash<KeyView>{}(key));
    }
  }

  // Leaves `to` equal to `from`, writing only where they differ.
  [[gnu::always_inline]] static void copy_key(Key& to, const Key& from) {
    if constexpr (std::is_same_v<Key, std::string>) {
      if (!key_detail::same_text(to, from)) to = from;
    } else {
      to = from;
    }
  }

  // The entry's position, or the size when there is none.
  std::size_t position_of(KeyView key) const {
    if (slots_.empty()) {
      for (std::size_t at = 0; at < size_; ++at) {
        if (same_key(entries_[at].first, key)) return at;
      }
      return size_;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash_of(key) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t taken = slots_[slot];
      if (taken == 0) return size_;
      if (same_key(entries_[taken - 1].first, key)) return taken - 1;
    }
  }

  [[gnu::noinline]] const Value* hashed_find(KeyView key) const {
    const std::size_t at = position_of(key);
    return at < size_ ? &entries_[at].second : nullptr;
  }

  // Open addressing with linear probing: 0 is a free slot, any other number the position of an entry plus one.
  void place(std::size_t at) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash_of(entries_[at].first) & mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
      if (same_key(entries_[slots_[slot] - 1].first, entries_[at].first)) return;  // the first of equal keys counts
    }
    slots_[slot] = static_cast<std::uint32_t>(at + 1);
  }

  // At most half of the slots are taken.
  void reindex() {
    slots_.clear();
    if (size_ < kIndexedFrom) return;
    slots_.resize(std::bit_ceil(2 * size_));
    for (std::size_t at = 0; at < size_; ++at) place(at);
  }

  // Into an entry kept aside by a copy where there is one.
  Value& append(KeyView key, Value value) {
    if (size_ < entries_.size()) {
      Entry& spare = entries_[size_];
      if constexpr (std::is_same_v<Key, std::string>) {
        spare.first.assign(key);
      } else {
        spare.first = key;
      }
      spare.second = std::move(value);
    } else {
      entries_.emplace_back(Key(key), std::move(value));
    }
    Value& added = entries_[size_++].second;
    if (size_ < kIndexedFrom) return added;
    if (2 * size_ > slots_.size()) {
      reindex();
    } else {
      place(size_ - 1);
    }
    return added;
  }

  std::vector<Entry> entries_;        // the first `size_` are the map's; any after them are kept aside by a copy
  std::vector<std::uint32_t> slots_;  // empty below `kIndexedFrom` entries
  std::size_t size_ = 0;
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
