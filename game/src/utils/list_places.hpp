// Finds entries by id in a long list that keeps its order, such as the enemy roster, through an `IdIndex` of the
// list's ids, so that a lookup does not grow with the list: a server may send thousands of fighters.
//
// The index is derived from the list alone, and it answers only between `refresh` and `stop`: during a tick, or while a
// frame is made, as the arena's obstacle grid answers during a tick. `refresh` compares the list's ids with those the
// index was built from and builds it again where any of them differs, so that whatever happened to the list in
// between, a load or an edit in place, is seen. While it answers, the list may grow at its end, which each lookup
// takes in first, and its entries may change in all but their ids; a writer that replaces the list assigns the index
// anew, which stops it answering until the next refresh. Otherwise, and below `kIndexedFrom` entries, a lookup
// searches the list. A copy or an assignment starts empty and out of use, so a snapshot holds no index.
//
// `stop` checks that rule in every build: where the list no longer begins with the ids taken in, answers given
// meanwhile may be wrong, and the program ends there, before anything built on them leaves the tick. Builds without
// NDEBUG also check every answer against a search.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/src/utils/id_index.hpp"

namespace game::utils {

class ListPlaces {
 public:
  ListPlaces() = default;
  ListPlaces(const ListPlaces& /*other*/) {}
  ListPlaces& operator=(const ListPlaces& other) {
    if (this != &other) forget();
    return *this;
  }
  ListPlaces(ListPlaces&& /*other*/) noexcept {}
  ListPlaces& operator=(ListPlaces&& /*other*/) noexcept {
    forget();
    return *this;
  }
  ~ListPlaces() = default;

  bool operator==(const ListPlaces& /*other*/) const { return true; }  // derived from what is compared already

  // Lets the index answer for the list until `stop`, built again unless the list still begins with the ids it was
  // built from.
  // Const, as the index is derived from the list alone: a reader of a const battle may use it too.
  template <class Entry, class IdOf>
  void refresh(std::span<const Entry> list, IdOf id_of) const {
    if (!begins_with_taken(list, id_of)) forget();
    in_use_ = true;
  }
  // Ends the answers of the list that `refresh` was given, which must still begin with the ids taken in.
  template <class Entry, class IdOf>
  void stop(std::span<const Entry> list, IdOf id_of) const {
    if (in_use_ && !begins_with_taken(list, id_of)) {
      std::fputs("a list's ids changed while its index was in use\n", stderr);
      std::abort();
    }
    in_use_ = false;
  }

  // The position of the first entry with the id for which `wanted` holds, or the list's size.
  template <class Entry, class IdOf, class Wanted>
  std::size_t first(std::span<const Entry> list, std::string_view id, IdOf id_of, Wanted wanted) const {
    // A list shorter than what was taken in has broken the rule above; it is searched all the same.
    if (!in_use_ || list.size() < kIndexedFrom || list.size() < ids_.size()) return searched(list, id, id_of, wanted);
    const std::size_t at = indexed(list, id, id_of, wanted);
    assert(at == searched(list, id, id_of, wanted) && "a list's ids changed while its index was in use");
    return at;
  }

 private:
  template <class Entry, class IdOf>
  bool begins_with_taken(std::span<const Entry> list, IdOf id_of) const {
    if (list.size() < ids_.size()) return false;
    for (std::size_t at = 0; at < ids_.size(); ++at) {
      if (std::invoke(id_of, list[at]) != ids_[at]) return false;
    }
    return true;
  }

  // What the index reads the ids it took in back from.
  auto id_at() const {
    return [this](std::size_t at) -> std::string_view { return ids_[at]; };
  }

  template <class Entry, class IdOf, class Wanted>
  static std::size_t searched(std::span<const Entry> list, std::string_view id, IdOf id_of, Wanted wanted) {
    for (std::size_t at = 0; at < list.size(); ++at) {
      if (std::invoke(id_of, list[at]) == id && wanted(list[at])) return at;
    }
    return list.size();
  }
  template <class Entry, class IdOf, class Wanted>
  std::size_t indexed(std::span<const Entry> list, std::string_view id, IdOf id_of, Wanted wanted) const {
    for (std::size_t at = ids_.size(); at < list.size(); ++at) {
      ids_.emplace_back(std::invoke(id_of, list[at]));
      places_.take_in(ids_.back(), id_at());
    }
    const IdIndex<>::Place* place = places_.find(id, id_at());
    if (!place) return list.size();
    std::uint32_t left = place->count;
    for (std::size_t at = place->first; at < list.size() && left > 0; ++at) {
      if (std::invoke(id_of, list[at]) != id) continue;
      if (wanted(list[at])) return at;
      --left;
    }
    return list.size();
  }

  void forget() const {
    ids_.clear();
    places_.clear();
    in_use_ = false;
  }

  // The ids taken in, which begin the list while the index is in use, and where each stands.
  mutable std::vector<std::string> ids_;
  mutable IdIndex<> places_;
  mutable bool in_use_ = false;
};

}  // namespace game::utils
