#include "client/src/sources/smoothing.hpp"

#include <cmath>

namespace client {
namespace {

using game::types::Point;

constexpr double kOffsetKeptPerTick = 0.85;
constexpr double kLargestOffset = 100.0;  // beyond this a correction is a teleport
constexpr double kSmallestOffset = 0.01;

bool is_worth_gliding(Point offset) {
  const double length = std::hypot(offset.x, offset.y);
  return length >= kSmallestOffset && length <= kLargestOffset;
}

}  // namespace

void SmoothingOffsets::add_correction(const Bodies& before, const Bodies& after) {
  for (const auto& [id, body] : after) {
    const auto* old = before.find(id);
    if (!old) continue;
    Point& offset = offsets_[id];
    offset = {offset.x + old->x - body.x, offset.y + old->y - body.y};
    if (!is_worth_gliding(offset)) offsets_.erase(id);
  }
}

void SmoothingOffsets::decay(std::int64_t ticks) {
  const double kept = std::pow(kOffsetKeptPerTick, static_cast<double>(ticks));
  offsets_.retain([&](const std::string&, Point& offset) {
    offset = {offset.x * kept, offset.y * kept};
    return is_worth_gliding(offset);
  });
}

void SmoothingOffsets::apply_to(protocol::ServerFrame& frame) const {
  const auto shift = [&](auto& thing, const std::string& unit_id) {
    const Point offset = offsets_.value_or(unit_id, {});
    thing.x += offset.x;
    thing.y += offset.y;
  };
  for (auto& unit : frame.units) shift(unit, unit.id);
  for (auto& swing : frame.swings) shift(swing, swing.source_id);
}

}  // namespace client
