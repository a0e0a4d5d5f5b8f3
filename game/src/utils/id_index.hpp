// Where the entries of each key stand in a list that keeps its order: the position of the first entry with the key,
// and how many entries have it. Finding an entry by key then costs a hash however long the list is, and a server may
// send thousands of bodies.
//
// The table holds positions, not keys: it reads an entry's key back from the list through `key_at`, so it is cheap to
// copy and allocates nothing for a key. It is right for as long as the entries that it has taken in keep their keys and
// their places, and each list that keeps one says beside it how it keeps to that. A list of fewer than `kIndexedFrom`
// entries keeps none and is searched.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace game::utils {

// Below this many entries, comparing every key costs less than hashing one. The one threshold of every index by key.
inline constexpr std::size_t kIndexedFrom = 32;

template <class Key = std::string_view>
class IdIndex {
 public:
  struct Place {
    std::uint32_t first = 0;  // position of the first entry with the key
    std::uint32_t count = 0;  // entries with the key; none in a free slot
  };

  // A moved-from index has taken nothing in, as the list it was moved with holds nothing.
  IdIndex() = default;
  IdIndex(const IdIndex&) = default;
  IdIndex& operator=(const IdIndex&) = default;
  IdIndex(IdIndex&& other) noexcept
      : slots_(std::move(other.slots_)), taken_(std::exchange(other.taken_, 0)), keys_(std::exchange(other.keys_, 0)) {}
  IdIndex& operator=(IdIndex&& other) noexcept {
    if (this != &other) {
      slots_ = std::exchange(other.slots_, {});
      taken_ = std::exchange(other.taken_, 0);
      keys_ = std::exchange(other.keys_, 0);
    }
    return *this;
  }
  ~IdIndex() = default;

  // The entries taken in, which are the list's first ones.
  std::size_t size() const { return taken_; }

  void clear() {
    slots_.clear();
    taken_ = 0;
    keys_ = 0;
  }

  // Takes in the list's first `count` entries afresh.
  template <class KeyAt>
  void build(std::size_t count, KeyAt key_at) {
    slots_.assign(slots_for(count), Place{});
    taken_ = 0;
    keys_ = 0;
    for (std::size_t at = 0; at < count; ++at) take_in(key_at(at), key_at);
  }

  // Takes in the list's next entry, at position `size()`, whose key is `key`; `key_at(position)` gives the key of an
  // entry taken in before. Gives the key's place.
  template <class KeyAt>
  const Place& take_in(Key key, KeyAt key_at) {
    if (2 * (keys_ + 1) > slots_.size()) grow(key_at);
    Place& place = slots_[slot_of(key, key_at)];
    if (place.count == 0) {
      place.first = taken_;
      ++keys_;
    }
    ++place.count;
    ++taken_;
    return place;
  }

  // Null when no entry taken in has the key.
  template <class KeyAt>
  const Place* find(Key key, KeyAt key_at) const {
    if (slots_.empty()) return nullptr;
    const Place& place = slots_[slot_of(key, key_at)];
    return place.count == 0 ? nullptr : &place;
  }

 private:
  // At most half of the slots are taken.
  static std::size_t slots_for(std::size_t keys) { return std::bit_ceil(std::max(2 * keys, 2 * kIndexedFrom)); }

  // The slot that holds the key, or the free one where it would go: open addressing with linear probing.
  template <class KeyAt>
  std::size_t slot_of(Key key, KeyAt& key_at) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<Key>{}(key)&mask;; slot = (slot + 1) & mask) {
      const Place& place = slots_[slot];
      if (place.count == 0 || key_at(place.first) == key) return slot;
    }
  }

  template <class KeyAt>
  void grow(KeyAt& key_at) {
    std::vector<Place> old = std::exchange(slots_, std::vector<Place>(slots_for(keys_ + 1)));
    for (const Place& place : old) {
      if (place.count != 0) slots_[slot_of(key_at(place.first), key_at)] = place;
    }
  }

  std::vector<Place> slots_;  // a power of two of them, or none before the first entry
  std::uint32_t taken_ = 0;
  std::uint32_t keys_ = 0;  // distinct ones
};

}  // namespace game::utils
