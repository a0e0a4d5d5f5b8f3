#include "client/src/sources/thin_source.hpp"

#include <algorithm>

#include "game/src/utils/arithmetic.hpp"

namespace client {
namespace {

using protocol::ServerFrame;

void slide(auto& thing, const auto& before, double share) {
  thing.x = std::lerp(before.x, thing.x, share);
  thing.y = std::lerp(before.y, thing.y, share);
}

template <class Thing>
void slide_by_id(std::vector<Thing>& things, const std::vector<Thing>& earlier, std::string Thing::* id, double share) {
  for (Thing& thing : things) {
    const auto before = std::ranges::find(earlier, thing.*id, id);
    if (before != earlier.end()) slide(thing, *before, share);
  }
}

// Shots have no ids and pair up by their place in the list. When one leaves the list the others move up, and a pair
// that lies further apart than the shot can fly is two different shots.
template <class Shot>
void slide_by_place(std::vector<Shot>& shots, const std::vector<Shot>& earlier, double gap_ms, double share) {
  constexpr double kSlack = 32.0;
  for (std::size_t i = 0; i < std::min(shots.size(), earlier.size()); ++i) {
    const Shot& before = earlier[i];
    const double reach = std::hypot(before.vx, before.vy) * gap_ms / 1000.0 + kSlack;
    if (std::hypot(shots[i].x - before.x, shots[i].y - before.y) <= reach) slide(shots[i], before, share);
  }
}

ServerFrame interpolated(const ServerFrame& previous, ServerFrame frame, double share) {
  const double gap_ms = frame.timestamp - previous.timestamp;
  slide_by_id(frame.units, previous.units, &protocol::ServerFrameUnit::id, share);
  slide_by_id(frame.fighters, previous.fighters, &protocol::ServerFrameFighter::id, share);
  slide_by_id(frame.swings, previous.swings, &protocol::ServerFrameSwing::source_id, share);
  slide_by_place(frame.bullets, previous.bullets, gap_ms, share);
  slide_by_place(frame.friendly_projectiles, previous.friendly_projectiles, gap_ms, share);
  return frame;
}

}  // namespace

void ThinFrameSource::handle_server_message(const protocol::ServerMessage& message) {
  if (const auto* frame = message.as<protocol::server_msg::Frame>()) {
    receive(frame->data);
  } else if (const auto* start = message.as<protocol::server_msg::BattleStart>()) {
    feed_ = {};
    previous_.reset();
    blended_.reset();
    if (!start->server_frame) return;
    arena_.reset();
    receive(*start->server_frame);
  }
}

void ThinFrameSource::receive(const ServerFrame& frame) {
  if (frame.arena_state) arena_ = frame.arena_state;
  if (interpolation_ == Interpolation::On && feed_.current()) previous_ = *feed_.current();
  feed_.publish(frame);
  clock_ms_ = 0.0;
  blended_.reset();
}

void ThinFrameSource::update(double dt_ms) {
  clock_ms_ += dt_ms;
  blended_.reset();
  if (!previous_) return;
  const double gap_ms = feed_.current()->timestamp - previous_->timestamp;
  if (clock_ms_ < gap_ms) {
    blended_ = interpolated(*previous_, *feed_.current(), game::utils::bounded(clock_ms_ / gap_ms, 0.0, 1.0));
  }
}

}  // namespace client
