#include "client/src/scenes/battle/portrait_fades.hpp"

#include <utility>

#include "client/src/geometry.hpp"
#include "client/src/lists.hpp"

namespace client::scenes::battle {
namespace {

constexpr double kFadeMs = 260.0;
constexpr double kInvisible = 0.002;

// Empty when the unit, which may be null, wants none.
std::string_view wanted_portrait(const protocol::ServerFrameUnit* unit) {
  if (!unit || !unit->deployed) return {};
  if (unit->unit_class == "dictator" && unit->vampire_form == "whip") return "portrait_dictator_whip";
  if (unit->unit_class == "heiress" && unit->uncrowning_ms) return "portrait_heiress_uncrowned";
  return {};
}

}  // namespace

void PortraitFades::update(const protocol::ServerFrame& frame, double now) {
  const double step = clamp01((now - std::exchange(updated_at_, now)) / kFadeMs);
  for (PortraitFade& fade : fades_) {
    const std::string_view wanted = wanted_portrait(frame.find_unit(fade.unit_id));
    if (!wanted.empty()) fade.key = wanted;
    fade.alpha = clamp01(fade.alpha + (wanted.empty() ? -step : step));
  }
  std::erase_if(fades_, [](const PortraitFade& fade) { return fade.alpha <= kInvisible; });

  // Added after the sweep, or a portrait would be dropped before it could begin to show.
  for (const protocol::ServerFrameUnit& unit : frame.units) {
    const std::string_view wanted = wanted_portrait(&unit);
    if (!wanted.empty() && !own(unit.id)) fades_.push_back({unit.id, wanted});
  }
}

const PortraitFade* PortraitFades::own(std::string_view player_id) const {
  return find_by(fades_, &PortraitFade::unit_id, player_id);
}

const PortraitFade* PortraitFades::other(std::string_view player_id) const {
  const PortraitFade* clearest = nullptr;
  for (const PortraitFade& fade : fades_) {
    if (fade.unit_id == player_id) continue;
    if (!clearest || fade.alpha > clearest->alpha ||
        (fade.alpha == clearest->alpha && fade.unit_id < clearest->unit_id)) {
      clearest = &fade;
    }
  }
  return clearest;
}

}  // namespace client::scenes::battle
