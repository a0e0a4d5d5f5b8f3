#include <algorithm>
#include <cmath>

#include "client/src/scenes/battle/environment/textures/recipes.hpp"

namespace client::scenes::battle::proctex {
namespace {

// `opacity_at` takes the distance from the centre, which is 1 at the middle of each edge.
Canvas radial(float (*opacity_at)(float)) {
  constexpr int kSize = 128;
  constexpr float kCentre = 63.5F;
  Canvas canvas(kSize, kSize);
  canvas.fill(kWhiteInk);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float distance = std::hypot(static_cast<float>(x) - kCentre, static_cast<float>(y) - kCentre) / kCentre;
      canvas.alpha(x, y) = static_cast<std::uint8_t>(255 * opacity_at(distance));
    }
  }
  return canvas;
}

}  // namespace

Canvas plain_white() {
  Canvas canvas(4, 4);
  canvas.fill(kWhiteInk);
  return canvas;
}

Canvas glow() {
  return radial([](float distance) { return std::pow(1 - std::min(distance, 1.0F), 3.0F); });
}

Canvas shadow() {
  return radial([](float distance) { return std::pow(1 - std::min(distance, 1.0F), 2.2F); });
}

Canvas ring() {
  return radial([](float distance) {
    const float off_ring = std::min(std::abs(distance - 0.8F) / 0.13F, 1.0F);
    return 1 - off_ring * off_ring;
  });
}

}  // namespace client::scenes::battle::proctex
