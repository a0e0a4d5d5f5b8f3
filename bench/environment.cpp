// What the city costs: painting its textures, and drawing a frame of it. The frames need a display.
#include <benchmark/benchmark.h>
#include <raylib.h>
#include <rlgl.h>

#include "client/src/app/app.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/environment/textures/recipes.hpp"

namespace {

void paint_all_textures(benchmark::State& state) {
  for ([[maybe_unused]] auto round : state) {
    for (const auto& recipe : client::scenes::battle::proctex::kRecipes) benchmark::DoNotOptimize(recipe.paint());
  }
}
BENCHMARK(paint_all_textures)->Unit(benchmark::kMillisecond);

// The real time is the whole frame, rasterising included; the CPU time is the main thread's share of it.
void third_person_frame(benchmark::State& state, client::MapTheme theme) {
  SetTraceLogLevel(LOG_NONE);
  if (std::getenv("DISPLAY")) InitWindow(client::kScreenWidth, client::kScreenHeight, "Veskar");
  if (!IsWindowReady()) return state.SkipWithError("no display; try xvfb-run");
  rlSetClipPlanes(client::kNearPlane, client::kFarPlane);

  client::App app({}, "bench", {});
  app.shared().view.theme = theme;
  app.update({}, {client::action::PracticeStart{}}, 16.0);
  for (int past_the_countdown = 0; past_the_countdown < 400; ++past_the_countdown) app.update({}, {}, 16.0);
  const auto frame = [&] {
    app.update({}, {}, 16.0);
    BeginDrawing();
    app.scene().draw(app.shared());
    EndDrawing();
  };
  frame();
  for ([[maybe_unused]] auto round : state) frame();

  client::scenes::battle::proctex::unload_all();
  CloseWindow();
}
BENCHMARK_CAPTURE(third_person_frame, akihabara, client::MapTheme::Akihabara)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(third_person_frame, shibuya, client::MapTheme::Shibuya)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
