// A list that holds each item once, in the order in which the items first came: peers, ready players, placements. A
// server decides how long these grow, so adding, finding and removing an item take constant time on average, and
// filling one with n items costs n steps, not n squared.
#pragma once

#include <algorithm>
#include <boost/unordered/unordered_flat_map.hpp>
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace client {

// What an item is found by: itself, or for a text a view of it.
template <class Item>
struct ListKey {
  using type = Item;
};
template <>
struct ListKey<std::string> {
  using type = std::string_view;
};

template <class Item, class Hash = std::hash<typename ListKey<Item>::type>>
class UniqueList {
  using Key = typename ListKey<Item>::type;
  // A deque, because the keys may view the items: they stay where they are as others are added. A removed item leaves
  // its slot empty until the next compaction.
  using Slots = std::deque<std::optional<Item>>;

 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = const Item*;
    using reference = const Item&;

    const_iterator() = default;
    const_iterator(const typename Slots::const_iterator& at, const typename Slots::const_iterator& end)
        : at_(at), end_(end) {
      skip_empty();
    }

    reference operator*() const { return **at_; }
    pointer operator->() const { return &**at_; }
    const_iterator& operator++() {
      ++at_;
      skip_empty();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    void skip_empty() {
      while (at_ != end_ && !*at_) ++at_;
    }

    typename Slots::const_iterator at_;
    typename Slots::const_iterator end_;
  };
  using iterator = const_iterator;
  using value_type = Item;
  using size_type = std::size_t;

  UniqueList() = default;
  UniqueList(std::initializer_list<Item> items) {
    for (const Item& item : items) add(item);
  }
  UniqueList(const UniqueList& other) : slots_(other.slots_) { find_again(); }
  UniqueList(UniqueList&&) noexcept = default;  // a deque's items stay in place when it moves
  UniqueList& operator=(const UniqueList& other) {
    if (this != &other) *this = UniqueList(other);
    return *this;
  }
  UniqueList& operator=(UniqueList&&) noexcept = default;
  ~UniqueList() = default;

  // False, with nothing changed, when the item is listed already.
  bool add(Item item) {
    slots_.emplace_back(std::move(item));
    const bool added = places_.try_emplace(Key(*slots_.back()), slots_.size() - 1).second;
    if (!added) slots_.pop_back();
    return added;
  }

  // The rest keep their order. False when the item was not listed.
  bool erase(const Item& item) {
    const auto place = places_.find(Key(item));
    if (place == places_.end()) return false;
    const std::size_t slot = place->second;
    places_.erase(place);
    slots_[slot].reset();
    if (slots_.size() > 2 * places_.size() + kEmptySlotsKept) compact();
    return true;
  }

  // Makes room for this many items in all before they come.
  void reserve(std::size_t count) { places_.reserve(count); }

  bool contains(const Item& item) const { return places_.contains(Key(item)); }
  std::size_t size() const { return places_.size(); }
  bool empty() const { return places_.empty(); }
  // The list must not be empty.
  const Item& front() const { return *begin(); }

  const_iterator begin() const { return {slots_.begin(), slots_.end()}; }
  const_iterator end() const { return {slots_.end(), slots_.end()}; }

  // The same items in the same order.
  bool operator==(const UniqueList& other) const { return std::ranges::equal(*this, other); }

 private:
  static constexpr std::size_t kEmptySlotsKept = 16;

  void compact() {
    std::erase_if(slots_, [](const std::optional<Item>& slot) { return !slot; });
    find_again();
  }

  void find_again() {
    places_.clear();
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
      if (slots_[slot]) places_.emplace(Key(*slots_[slot]), slot);
    }
  }

  Slots slots_;
  boost::unordered_flat_map<Key, std::size_t, Hash> places_;  // the slot of each item listed
};

}  // namespace client
