// Where the entries of each id stand in a list that keeps its order, such as the enemy roster.
//
// It is derived from the list alone, so that a list may still be copied, compared and read as plain data: a copy
// starts empty, and it catches up with the list, or starts again, whenever the list's length differs from what it has
// seen or an entry is not where it says. Below a few dozen entries, searching the list is cheaper, and it does so.
#pragma once

#include <functional>
#include <span>

#include "game/src/utils/ordered_map.hpp"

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

  // The position of the first entry with the id for which `wanted` holds, or the list's size.
  template <class Entry, class IdOf, class Wanted>
  std::size_t first(std::span<const Entry> list, std::string_view id, IdOf id_of, Wanted wanted) const {
    constexpr std::size_t kSearchedUpTo = 32;
    if (list.size() < kSearchedUpTo) {
      for (std::size_t at = 0; at < list.size(); ++at) {
        if (key_detail::same_text(std::invoke(id_of, list[at]), id) && wanted(list[at])) return at;
      }
      return list.size();
    }
    catch_up(list, id_of);
    const Place* place = places_.find(id);
    if (place &&
        !key_detail::same_text(std::invoke(id_of, list[place->first]), id)) {  // replaced by a list of the same length
      forget();
      catch_up(list, id_of);
      place = places_.find(id);
    }
    if (!place) return list.size();
    std::uint32_t left = place->count;
    for (std::size_t at = place->first; at < list.size() && left > 0; ++at) {
      if (!key_detail::same_text(std::invoke(id_of, list[at]), id)) continue;
      if (wanted(list[at])) return at;
      --left;
    }
    return list.size();
  }

 private:
  struct Place {
    std::uint32_t first = 0;  // position of the first entry with the id
    std::uint32_t count = 0;  // entries with the id
  };

  void forget() const {
    places_.clear();
    seen_ = 0;
  }
  template <class Entry, class IdOf>
  void catch_up(std::span<const Entry> list, IdOf id_of) const {
    if (seen_ > list.size()) forget();
    for (; seen_ < list.size(); ++seen_) {
      ++places_.find_or_insert(std::invoke(id_of, list[seen_]), {.first = static_cast<std::uint32_t>(seen_)}).count;
    }
  }

  mutable OrderedMap<Place> places_;
  mutable std::size_t seen_ = 0;  // the list's entries that are in `places_`
};

}  // namespace game::utils
