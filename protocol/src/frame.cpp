#include "protocol/src/frame.hpp"

#include <algorithm>

#include "game/src/json/codec.hpp"

namespace protocol {
namespace {

template <class Body>
const Body* find_by_id(const std::vector<Body>& bodies, std::string_view id) {
  const auto found = std::ranges::find(bodies, id, &Body::id);
  return found == bodies.end() ? nullptr : &*found;
}

}  // namespace

const ServerFrameUnit* ServerFrame::find_unit(std::string_view id) const { return find_by_id(units, id); }

const ServerFrameFighter* ServerFrame::find_fighter(std::string_view id) const { return find_by_id(fighters, id); }

std::string to_json(const ServerFrame& frame) { return json::write(frame); }

}  // namespace protocol
