#include "client/src/sources/event_ledger.hpp"

#include <algorithm>
#include <utility>

namespace client {
namespace {

using protocol::ServerFrameEvents;

constexpr std::uint64_t kRememberedFrames = 16;  // a little more than a rollback can reach
constexpr std::size_t kMostUnshown = 1024;       // of one kind, while no frame is being made

std::string name_of(const auto&) { return {}; }
std::string name_of(const protocol::SpecialFlashEvent& flash) { return flash.unit_class + ' ' + flash.move_name; }
std::string name_of(const protocol::ComboTechFlashEvent& tech) { return tech.unit_id; }

template <class Event>
void append(std::vector<Event>& list, const std::vector<Event>& more) {
  if (list.size() < kMostUnshown) list.insert(list.end(), more.begin(), more.end());
}

}  // namespace

void EventLedger::add_from_server(const ServerFrameEvents& events) {
  append(unshown_.melee_hits, events.melee_hits);
  append(unshown_.damage_numbers, events.damage_numbers);
  append(unshown_.deaths, events.deaths);
  append(unshown_.super_activations, events.super_activations);
}

template <class Event>
void EventLedger::add_new(std::string_view kind, std::uint64_t frame, const std::vector<Event>& events,
                          std::vector<Event>& unshown) {
  for (const Event& event : events) {
    Entry entry{kind, name_of(event), frame};
    const auto shown = std::ranges::find_if(
        recent_, [&](const Entry& other) { return other.rewound && other.kind == kind && other.name == entry.name; });
    if (shown != recent_.end()) {
      *shown = std::move(entry);
    } else {
      recent_.push_back(std::move(entry));
      unshown.push_back(event);
    }
  }
}

void EventLedger::add_from_tick(std::uint64_t frame, const ServerFrameEvents& events) {
  std::erase_if(recent_, [&](const Entry& entry) {
    return std::max(entry.frame, frame) - std::min(entry.frame, frame) > kRememberedFrames;
  });
  add_new("explosion", frame, events.explosions, unshown_.explosions);
  add_new("parry", frame, events.parry_flashes, unshown_.parry_flashes);
  add_new("block", frame, events.block_effects, unshown_.block_effects);
  add_new("impact", frame, events.directional_impacts, unshown_.directional_impacts);
  add_new("graze", frame, events.graze_flashes, unshown_.graze_flashes);
  add_new("special", frame, events.special_flashes, unshown_.special_flashes);
  add_new("tech", frame, events.combo_techs, unshown_.combo_techs);
}

void EventLedger::rewind_to(std::uint64_t frame) {
  for (Entry& entry : recent_) entry.rewound = entry.rewound || entry.frame > frame;
}

ServerFrameEvents EventLedger::take() { return std::exchange(unshown_, {}); }

}  // namespace client
