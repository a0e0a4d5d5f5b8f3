// What the city costs: painting its textures, and drawing a frame of it. The frames need a display.
#include <benchmark/benchmark.h>
#include <raylib.h>
#include <rlgl.h>

#include <cmath>

#include "client/src/app/app.hpp"
#include "client/src/scenes/battle/environment/light_map.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/environment/textures/recipes.hpp"

namespace {

void paint_all_textures(benchmark::State& state) {
  for ([[maybe_unused]] auto round : state) {
    for (const auto& recipe : client::scenes::battle::proctex::kRecipes) benchmark::DoNotOptimize(recipe.paint());
  }
}
BENCHMARK(paint_all_textures)->Unit(benchmark::kMillisecond);

// The real time is the whole frame, rasterising included; the CPU time is the main thread's share of it. With `walks`,
// the player walks in a circle, and the buildings in view change all the time.
void third_person(benchmark::State& state, client::MapTheme theme, bool walks) {
  SetTraceLogLevel(LOG_NONE);
  if (std::getenv("DISPLAY")) InitWindow(client::kScreenWidth, client::kScreenHeight, "Veskar");
  if (!IsWindowReady()) return state.SkipWithError("no display; try xvfb-run");
  rlSetClipPlanes(client::kNearPlane, client::kFarPlane);

  client::App app({}, "bench", {});
  app.shared().view.theme = theme;
  app.update({}, {client::action::PracticeStart{}}, 16.0);
  for (int past_the_countdown = 0; past_the_countdown < 400; ++past_the_countdown) app.update({}, {}, 16.0);
  int frames = 0;
  const auto frame = [&] {
    client::InputFrame input;
    if (walks) input.move = {std::cos(frames * 0.02), std::sin(frames * 0.02)};
    ++frames;
    app.update(input, {}, 16.0);
    BeginDrawing();
    app.scene().draw(app.shared());
    EndDrawing();
  };
  frame();
  const std::uint64_t bakes = client::scenes::battle::light_map_bakes();
  for ([[maybe_unused]] auto round : state) frame();
  state.counters["light_map_bakes"] = benchmark::Counter(
      static_cast<double>(client::scenes::battle::light_map_bakes() - bakes), benchmark::Counter::kAvgIterations);

  client::scenes::battle::proctex::unload_all();
  CloseWindow();
}
void third_person_frame(benchmark::State& state, client::MapTheme theme) { third_person(state, theme, false); }
void third_person_walk(benchmark::State& state, client::MapTheme theme) { third_person(state, theme, true); }
BENCHMARK_CAPTURE(third_person_frame, akihabara, client::MapTheme::Akihabara)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(third_person_frame, shibuya, client::MapTheme::Shibuya)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(third_person_walk, akihabara, client::MapTheme::Akihabara)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(third_person_walk, shibuya, client::MapTheme::Shibuya)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
