// What the search for placeholder animations costs on an atlas of 4096 x 2048 cut into 32 cells of 512 x 512, for 120
// animations of 8 frames that all start from the same pose. Each cell is drawn in 8 colours, an eighth of it clear, as
// pixel art is, so each read goes over the whole cell and finds it detailed.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <vector>

#include "client/src/gfx/atlas.hpp"
#include "client/src/gfx/color.hpp"

namespace {

using client::Rect;
using namespace client::gfx;

constexpr int kWidth = 4096;
constexpr int kHeight = 2048;
constexpr int kCell = 512;
constexpr int kCells = (kWidth / kCell) * (kHeight / kCell);
constexpr int kAnimations = 120;
constexpr int kFramesEach = 8;

std::vector<Color> pixel_art() {
  std::vector<Color> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int shade = (x / 16 + y / 16) % 8;
      pixels[static_cast<std::size_t>(y) * kWidth + x] = shade == 0 ? Color{0, 0, 0, 0} : rgb(30 * shade, 90, 160);
    }
  }
  return pixels;
}

NameMap<Rect> shared_first_pose() {
  const auto cell = [](int index) {
    return Rect{index % (kWidth / kCell) * kCell, index / (kWidth / kCell) * kCell, kCell, kCell};
  };
  NameMap<Rect> frames;
  for (int animation = 0; animation < kAnimations; ++animation) {
    frames.emplace(fmt::format("move{}_0", animation), cell(0));
    for (int frame = 1; frame < kFramesEach; ++frame) {
      frames.emplace(fmt::format("move{}_{}", animation, frame), cell(1 + (animation * 7 + frame) % (kCells - 1)));
    }
  }
  return frames;
}

void scan_an_atlas_of_shared_frames(benchmark::State& state) {
  std::vector<Color> pixels = pixel_art();
  const Image image{pixels.data(), kWidth, kHeight, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  const NameMap<Rect> table = shared_first_pose();
  for ([[maybe_unused]] auto round : state) {
    NameMap<Rect> frames = table;
    benchmark::DoNotOptimize(drop_placeholders(frames, image));
  }
}
BENCHMARK(scan_an_atlas_of_shared_frames)->Unit(benchmark::kMillisecond);

}  // namespace
