#include "game/src/netcode/input_timeline.hpp"

#include <algorithm>
#include <utility>

namespace game::netcode {
namespace {

const InputSnapshot* find_input(const FrameInputs& inputs, const std::string& player) {
  const auto found = std::ranges::find(inputs, player, &InputSnapshot::player_id);
  return found == inputs.end() ? nullptr : &*found;
}

void append(FrameInputs& inputs, InputSnapshot input, const std::string& player, Frame frame) {
  input.player_id = player;
  input.frame_number = static_cast<std::uint64_t>(frame);
  inputs.push_back(std::move(input));
}

}  // namespace

InputTimeline::InputTimeline(std::vector<std::string> players, std::string local_player, Frame first_frame)
    : players_(std::move(players)), local_player_(std::move(local_player)), confirmed_frame_(first_frame) {}

FrameInputs InputTimeline::inputs_for(Frame frame) const {
  if (const auto confirmed = confirmed_.find(frame); confirmed != confirmed_.end()) return confirmed->second;

  FrameInputs inputs;
  inputs.reserve(players_.size());
  for (const std::string& player : players_) {
    auto input = player == local_player_ ? predict_local(frame) : predict_remote(player);
    if (input) append(inputs, std::move(*input), player, frame);
  }
  return inputs;
}

std::optional<InputSnapshot> InputTimeline::predict_local(Frame frame) const {
  // A press keeps the aim and the held buttons that it was made with.
  std::optional<InputSnapshot> pressed;
  for (const AwaitedPress& press : awaited_) {
    if (press.frame != frame) continue;
    InputSnapshot merged = press.input;
    if (pressed) keep_presses(merged, *pressed);
    pressed = std::move(merged);
  }
  if (pressed) return pressed;

  const auto held = local_held_.find(frame);
  return held == local_held_.end() ? predict_remote(local_player_) : held->second;
}

std::optional<InputSnapshot> InputTimeline::predict_remote(const std::string& player) const {
  if (!last_confirmed_) return InputSnapshot{};
  const InputSnapshot* last = find_input(*last_confirmed_, player);
  return last ? std::optional(without_presses(*last)) : std::nullopt;
}

void InputTimeline::confirm(Frame frame, const utils::OrderedMap<InputSnapshot>& inputs) {
  FrameInputs ordered;
  for (const std::string& player : players_) {
    if (const InputSnapshot* input = inputs.find(player)) append(ordered, *input, player, frame);
  }
  confirmed_[frame] = std::move(ordered);
  advance_confirmed();
}

void InputTimeline::advance_confirmed() {
  for (auto next = confirmed_.find(confirmed_frame_); next != confirmed_.end() && next->first == confirmed_frame_;
       ++next, ++confirmed_frame_) {
    last_confirmed_ = next->second;
    if (const InputSnapshot* echo = find_input(next->second, local_player_)) settle_presses(*echo);
  }
  for (AwaitedPress& press : awaited_) press.frame = std::max(press.frame, confirmed_frame_);
  std::erase_if(awaited_, [](const AwaitedPress& press) { return press.frame > press.last_frame; });
}

void InputTimeline::settle_presses(InputSnapshot echo) {
  for (AwaitedPress& press : awaited_) cancel_common_presses(press.input, echo);
  std::erase_if(awaited_, [](const AwaitedPress& press) { return !has_presses(press.input); });
  // The echo can even overtake a press that a stalled engine has not spent yet.
  if (latest_local_) cancel_common_presses(*latest_local_, echo);
}

void InputTimeline::set_local_input(InputSnapshot input) {
  if (latest_local_) keep_presses(input, *latest_local_);
  latest_local_ = std::move(input);
}

void InputTimeline::consume_local_input(Frame frame, Frame patience) {
  if (!latest_local_) return;
  if (has_presses(*latest_local_)) {
    const Frame first = std::max(frame, confirmed_frame_);
    awaited_.push_back({*latest_local_, first, first + patience});
    latest_local_ = without_presses(std::move(*latest_local_));
  }
  local_held_[frame] = *latest_local_;
}

void InputTimeline::restart_at(Frame frame) {
  forget_before(frame);
  const Frame confirmed_before = std::exchange(confirmed_frame_, frame);
  while (confirmed_.contains(confirmed_frame_)) last_confirmed_ = confirmed_[confirmed_frame_++];
  // Whether frames that were jumped over held the awaited presses is unknown; showing one twice is the worse mistake.
  if (confirmed_frame_ != confirmed_before) awaited_.clear();
}

void InputTimeline::forget_all() {
  confirmed_.clear();
  local_held_.clear();
}

void InputTimeline::forget_before(Frame frame) {
  confirmed_.erase(confirmed_.begin(), confirmed_.lower_bound(frame));
  local_held_.erase(local_held_.begin(), local_held_.lower_bound(frame));
}

}  // namespace game::netcode
