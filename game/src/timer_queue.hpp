// The queue of delayed effects. It is never sorted: timers that come due together run in the order they were scheduled.
#pragma once

#include <utility>

#include "game/src/types/timer_action.hpp"

namespace game::types {

struct ScheduledTimer {
  std::uint64_t id = 0;
  double fire_at_ms = 0.0;  // on the battle clock; NaN is never due
  TimerAction action;

  bool operator==(const ScheduledTimer&) const = default;
  static void describe(auto& table) {
    table.record("ScheduledTimer");
    table.required("id", &ScheduledTimer::id);
    table.required("fireAtMs", &ScheduledTimer::fire_at_ms);
    table.required("action", &ScheduledTimer::action);
  }
};

struct SimTimerQueue {
  std::vector<ScheduledTimer> timers;
  std::uint64_t next_id = 0;

  std::uint64_t schedule(TimerAction action, double now_ms, double delay_ms) {
    timers.push_back({next_id, now_ms + delay_ms, std::move(action)});
    return next_id++;
  }

  std::vector<TimerAction> take_due(double now_ms) {
    const auto is_due = [now_ms](const ScheduledTimer& timer) { return now_ms >= timer.fire_at_ms; };
    std::vector<TimerAction> due;
    for (ScheduledTimer& timer : timers) {
      if (is_due(timer)) due.push_back(std::move(timer.action));
    }
    if (!due.empty()) std::erase_if(timers, is_due);
    return due;
  }

  bool operator==(const SimTimerQueue&) const = default;
  static void describe(auto& table) {
    table.record("SimTimerQueue");
    table.required("timers", &SimTimerQueue::timers);
    table.required("nextId", &SimTimerQueue::next_id);
  }
};

}  // namespace game::types
