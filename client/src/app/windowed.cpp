#include <raylib.h>
#include <rlgl.h>

#include <chrono>

#include "client/src/app/run.hpp"
#include "client/src/app/state_dump.hpp"
#include "client/src/app/window.hpp"
#include "client/src/audio/backend.hpp"
#include "client/src/gfx/draw.hpp"
#include "client/src/input/devices.hpp"

namespace client {
namespace {

constexpr double kLongestFrameMs = 100.0;  // after a stall the game goes on, it does not jump

class Screenshots {
 public:
  explicit Screenshots(std::optional<double> every_ms) : every_ms_(every_ms) {}

  // Before the buffers are swapped, while the picture is still there to be read.
  void take_if_due(double now) {
    if (!every_ms_ || now - last_at_ < *every_ms_) return;
    last_at_ = now;
    rlDrawRenderBatchActive();
    TakeScreenshot(fmt::format("shot-{}.png", ++count_).c_str());
  }

 private:
  std::optional<double> every_ms_;
  double last_at_ = 0.0;
  std::uint64_t count_ = 0;
};

// A dump that fails is reported and given up; the player plays on.
class OptionalDump {
 public:
  explicit OptionalDump(const std::optional<std::string>& path) {
    if (!path) return;
    auto opened = StateDump::open(path);
    if (opened) {
      dump_ = std::move(*opened);
    } else {
      log_line("client", "{}", opened.error());
    }
  }

  void record(const App& app) {
    if (!dump_) return;
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - started_;
    if (const Outcome written = dump_->record(app, wall.count()); !written) {
      log_line("client", "{}", written.error());
      dump_.reset();
    }
  }

 private:
  std::optional<StateDump> dump_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

std::optional<audio::AudioBackend> start_audio(const Options& options) {
  if (!options.mute) return audio::AudioBackend::init(options.log_audio ? audio::Logging::On : audio::Logging::Off);
  log_line("audio", "--mute: audio device not initialized");
  return std::nullopt;
}

std::vector<AppAction> blend_in_script(InputFrame& input, ScriptInput& script, double now) {
  ScriptFrame scripted = script.advance_to(now);
  scripted.input.mouse = input.mouse;
  if (input.is_idle()) static_cast<PlayInput&>(input) = scripted.input;
  return std::move(scripted.actions);
}

void draw(const App& app) {
  ClearBackground(gfx::kBackground);
  app.scene().draw(app.shared());
  gfx::draw_text(app.shared().status, {16, 940}, 14, gfx::kTextDim);  // server texts come cut and clean
}

}  // namespace

Outcome run_windowed(const Options& options, std::optional<ScriptInput> script) {
  Window window(options);
  if (!window.is_open()) return std::unexpected("cannot open a window; --headless runs without a display");

  // Declared after the window, so that a scene's own textures are released while it is still open.
  App app(options, make_player_id(options.name), UserFiles::from_environment());
  std::optional<audio::AudioBackend> speakers = start_audio(options);
  OptionalDump dump(options.dump_state);
  Screenshots screenshots(options.screenshot_every_ms);
  LiveInput live;

  while (!WindowShouldClose() && !app.wants_to_quit()) {
    const double dt = std::fmin(GetFrameTime() * 1000.0, kLongestFrameMs);
    window.set_fullscreen(app.shared().settings.fullscreen);
    window.capture_cursor(app.scene().captures_cursor(app.shared()));
    InputFrame input = live.sample(read_devices(), app.shared().bindings);
    input.mouse = window.to_virtual_screen(input.mouse);
    auto actions = script ? blend_in_script(input, *script, app.shared().now + dt) : std::vector<AppAction>();

    app.scene().ensure_loaded(options.assets);
    app.update(std::move(input), std::move(actions), dt);
    if (speakers) speakers->pump(app.shared().audio);
    dump.record(app);

    BeginDrawing();
    window.show([&] { draw(app); });
    screenshots.take_if_due(app.shared().now);
    EndDrawing();
  }
  return {};
}

}  // namespace client
